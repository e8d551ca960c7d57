// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQHeadlessCommands.h"

#include "engine/VQCheckOutcome.h"
#include "engine/VQCommandFailure.h"
#include "engine/VQPageReducer.h"
#include "engine/VQPreferences.h"
#include "engine/VQTerminalText.h"

#include <QCoreApplication>

#include <cstdio>

int runReduceCommand(const QString& url, std::optional<int> mechanism)
{
    const int chosen = mechanism ? *mechanism : VQPreferences::getCheckingMechanismPref();
    const VQPageReducer::Reduction reduction = VQPageReducer::reduce(url, chosen);
    if (!reduction.text) {
        const QString reason = VQCheckOutcome::reasonText(reduction.failure);
        if (reduction.feedFailed)
            return fail(QCoreApplication::translate("VQHeadlessCommands",
                                                    "cannot fetch the feed %1 that the page "
                                                    "links to: %2")
                            .arg(reduction.failedAddress, reason));
        return fail(QCoreApplication::translate("VQHeadlessCommands", "cannot fetch %1: %2")
                        .arg(reduction.failedAddress, reason));
    }
    const QByteArray bytes = VQTerminalText::forStream(*reduction.text, stdout).toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "cannot write the reduced text"));
    }
    return 0;
}
