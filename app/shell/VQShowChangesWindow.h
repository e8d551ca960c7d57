// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQChangeHistory.h"

#include <QColor>
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPalette;
class QTextEdit;

// The "Show Changes" window: one watcher's kept texts, a choice among its kept changes (newest
// first, each with the times of its older and newer text) and the chosen change as the newer
// text with deleted words struck through and inserted words marked. The page text is plain
// text throughout: it goes into the view as characters, never as markup.
class VQShowChangesWindow : public QDialog
{
    Q_OBJECT

public:
    explicit VQShowChangesWindow(QWidget* parent = nullptr);

    // Shows the watcher's kept texts, the latest change chosen.
    void showChanges(const QString& title, const QString& url,
                     const QList<VQChangeHistory::Version>& versions);

    // How many changes can be chosen (one fewer than the kept texts, or none).
    int changeCount() const;
    // Chooses a change: 0 is the latest.
    void selectChange(int index);

    // Marks that read in light and dark styles alike: the palette's base colour tinted
    // towards red or green, under the palette's own text colour.
    static QColor deletedBackground(const QPalette& palette);
    static QColor insertedBackground(const QPalette& palette);

    QComboBox* changeChooser() const { return m_chooser; }
    QTextEdit* changesView() const { return m_view; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSelectedChange();

    QLabel* m_heading = nullptr;
    QLabel* m_times = nullptr;
    QComboBox* m_chooser = nullptr;
    QTextEdit* m_view = nullptr;
    QList<VQChangeHistory::Version> m_versions;
};
