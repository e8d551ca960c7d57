// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQCommandFailure.h"

#include "engine/VQTerminalText.h"

#include <cstdio>

int fail(const QString& message)
{
    // Messages may quote addresses taken from pages.
    const QByteArray line =
        "vantquill: " + VQTerminalText::forStream(message, stderr).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    return 1;
}
