// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQIgnorePatterns.h"

#include <QRegularExpression>

// The length test keeps a lone "/" from counting as both slashes; it is a literal. "//" does count
// as an expression, an empty one, which problem() refuses.
bool VQIgnorePatterns::isRegularExpression(const QString& pattern)
{
    return pattern.size() >= 2 && pattern.startsWith(QLatin1Char('/')) &&
           pattern.endsWith(QLatin1Char('/'));
}

// Call only when isRegularExpression() holds. Just the outer slashes go: "/a/b/" gives "a/b".
QString VQIgnorePatterns::expressionOf(const QString& pattern)
{
    return pattern.mid(1, pattern.size() - 2);
}

QString VQIgnorePatterns::problem(const QString& pattern)
{
    if (pattern.isEmpty())
        return tr("an ignore pattern is empty");
    if (pattern.contains(QLatin1Char('\n')) || pattern.contains(QLatin1Char('\r')))
        return tr("an ignore pattern holds a line break");
    // Literals are done here and never compiled, so "[" is a valid pattern.
    if (!isRegularExpression(pattern))
        return {};
    const QString expression = expressionOf(pattern);
    if (expression.isEmpty())
        return tr("the regular expression of an ignore pattern is empty");
    const QRegularExpression compiled(expression);
    if (!compiled.isValid())
        return tr("\"%1\" is no valid regular expression: %2").arg(pattern, compiled.errorString());
    return {};
}

// Each pattern works on what the earlier ones left, so order matters: from "a12b", the patterns
// "12" then "ab" leave nothing, while "ab" then "12" leave "ab".
QString VQIgnorePatterns::apply(const QString& text, const QStringList& patterns)
{
    QString result = text;
    for (const QString& pattern : patterns) {
        if (!problem(pattern).isEmpty())
            continue;
        if (isRegularExpression(pattern))
            result.remove(QRegularExpression(expressionOf(pattern)));
        else
            result.remove(pattern);
    }
    return result;
}

// Surrounding blanks are dropped first and special characters escaped: " Cost: 1.50 " gives
// "/Cost:\s+[0-9]+\.[0-9]+/".
QString VQIgnorePatterns::proposeFor(const QString& text)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString expression;
    // Starts as the null character, neither digit nor blank, so a run at the very start still gets
    // its class.
    QChar previous;
    for (const QChar c : text.trimmed()) {
        const bool digit = c.isDigit();
        const bool space = c.isSpace();
        // A run of digits or of blanks and line breaks becomes one class.
        if (digit && !previous.isDigit())
            expression += QStringLiteral("[0-9]+");
        else if (space && !previous.isSpace())
            expression += QStringLiteral("\\s+");
        // Has to come before the continue: otherwise the second digit of "12" would add another
        // "[0-9]+".
        previous = c;
        if (digit || space)
            continue;
        if (special.contains(c))
            expression += QLatin1Char('\\');
        expression += c;
    }
    // Text of blanks alone gives no pattern rather than "//", which problem() would refuse.
    if (expression.isEmpty())
        return {};
    return QLatin1Char('/') + expression + QLatin1Char('/');
}
