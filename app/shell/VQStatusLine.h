// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// The main window's status line: a label that screen readers know as a status bar, named by
// the text it shows. Every new text reaches them as a change of that name, so "Checking …"
// and "Idle" are heard as they come; the look is a plain label's.
class VQStatusLine : public QLabel
{
    Q_OBJECT
public:
    explicit VQStatusLine(QWidget* parent = nullptr);

    // Shows the text and tells assistive technology about the change (a text equal to the
    // one shown is not told again).
    void showText(const QString& text);

Q_SIGNALS:
    // A new text was shown and told (assistive technology hears of it only while one runs).
    void announced(const QString& text);
};
