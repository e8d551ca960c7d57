// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Texts that do not count as change: each pattern is a literal text, or a regular expression
// (QRegularExpression) written between slashes ("/[0-9]+ visitors/"); every match is removed
// from a reduced text before it is compared.
class VQIgnorePatterns
{
    Q_DECLARE_TR_FUNCTIONS(VQIgnorePatterns)

public:
    static bool isRegularExpression(const QString& pattern);
    // The expression between the slashes of a regular-expression pattern.
    static QString expressionOf(const QString& pattern);

    // Why the pattern cannot be used (empty, a line break, an invalid expression), or empty.
    static QString problem(const QString& pattern);

    // text with every match of every pattern removed, in the patterns' order. Patterns with a
    // problem are passed over.
    static QString apply(const QString& text, const QStringList& patterns);

    // A pattern for text that someone chose to ignore: runs of digits match any digits, runs
    // of blanks and line breaks any such run, the rest matches itself. "Visitors: 1234" gives
    // "/Visitors:\s+[0-9]+/".
    static QString proposeFor(const QString& text);
};
