// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListFormat.h"

std::optional<VQListFormat> listFormatOfName(const QString& name)
{
    const QString lower = name.trimmed().toLower();
    if (lower == u"opml")
        return VQListFormat::Opml;
    if (lower == u"urlwatch")
        return VQListFormat::Urlwatch;
    if (lower == u"text")
        return VQListFormat::Text;
    return std::nullopt;
}

QString nameOfListFormat(VQListFormat format)
{
    switch (format) {
    case VQListFormat::Opml:
        return QStringLiteral("opml");
    case VQListFormat::Urlwatch:
        return QStringLiteral("urlwatch");
    case VQListFormat::Text:
        return QStringLiteral("text");
    }
    return {};
}
