// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/VQYamlWriter.h"

#include <QString>

namespace {

// Printable for YAML and kept as it is; NEL and the Unicode line and paragraph separators are
// line breaks to a YAML reader, so they are escaped too.
bool keptAsIs(char32_t c)
{
    if (c == 0x85 || c == 0x2028 || c == 0x2029 || c == 0xFEFF)
        return false;
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
}

} // namespace

QByteArray VQYamlWriter::doubleQuoted(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text[i];
            out += text[i + 1];
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c == u'"' || c == u'\\') {
            out += QLatin1Char('\\');
            out += QChar(c);
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else if (c == u'\t') {
            out += QLatin1String("\\t");
        } else if (keptAsIs(c)) {
            out += QChar(c);
        } else {
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        }
    }
    out += QLatin1Char('"');
    return out.toUtf8();
}
