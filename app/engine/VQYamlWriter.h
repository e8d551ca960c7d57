// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringView>

// Writes YAML that any YAML reader (urlwatch's among them) reads back to the same text.
class VQYamlWriter
{
public:
    VQYamlWriter() = delete;

    // The text as a double-quoted scalar in UTF-8: quotes and backslashes escaped, every
    // character outside YAML's printable set (controls, line and paragraph separators, the
    // byte-order mark) as an escape; a lone surrogate becomes U+FFFD.
    static QByteArray doubleQuoted(QStringView text);
};
