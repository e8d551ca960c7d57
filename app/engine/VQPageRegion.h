// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// The part of a page that a watcher watches: a CSS selector (type, "*", "#id", ".class",
// attribute tests with =, ~=, |=, ^=, $= and *=, descendant and ">" child combinators, comma
// lists) or "xpath:" followed by an XPath 1.0 expression. The page is parsed as HTML by
// libxml2 and the selector, translated to XPath, picks elements from it.
class VQPageRegion
{
    Q_DECLARE_TR_FUNCTIONS(VQPageRegion)

public:
    static inline const QString xpathPrefix = QStringLiteral("xpath:");

    // The XPath expression a region stands for, or absent with the reason in *error (when
    // given) for a selector this translation does not take.
    static std::optional<QString> xpathOf(const QString& region, QString* error = nullptr);

    struct Selection
    {
        // The outer HTML of the matched elements in document order, one after another on
        // lines of their own (text and attribute nodes as their text, an expression that is
        // a string or a number as its value); absent when nothing matched or on error.
        std::optional<QString> text;
        // The region is no selector or no valid expression (text is absent then).
        QString error;
    };

    // Selects the region from the page.
    static Selection select(const QString& html, const QString& region);
};
