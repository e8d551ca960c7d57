// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQChangeHistory.h"

#include <QColor>
#include <QDialog>
#include <QInputDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QPalette;
class QPushButton;
class QTextEdit;

// The "Show Changes" window: one watcher's kept texts, a choice among its kept changes (newest
// first, each with the times of its older and newer text) or of any two kept versions, and the
// chosen change as the newer text with deleted words struck through and inserted words marked.
// Where both versions hold the page's visible text, that is shown by default, in lines with a
// few unchanged lines around each change and the rest folded; the text the check compared can
// be chosen instead, and is all there is for versions kept before visible texts were. The page
// text is plain text throughout: it goes into the view as characters, never as markup.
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
    // Compares kept version older with kept version newer (0 is the oldest kept).
    void compareVersions(int older, int newer);

    enum class Text
    {
        Visible,  // the page as a person reads it
        Compared, // the reduced text the check compares
    };
    // Which text is shown; Compared whenever a version of the pair has no visible text.
    Text shownText() const;
    void setShownText(Text text);

    // Marks that read in light and dark styles alike: the palette's base colour tinted
    // towards red or green, under the palette's own text colour.
    static QColor deletedBackground(const QPalette& palette);
    static QColor insertedBackground(const QPalette& palette);

    QComboBox* changeChooser() const { return m_chooser; }
    // The two versions compared: items are the kept versions, newest first.
    QComboBox* olderChooser() const { return m_olderChooser; }
    QComboBox* newerChooser() const { return m_newerChooser; }
    QComboBox* textChooser() const { return m_textChooser; }
    QTextEdit* changesView() const { return m_view; }

    // Takes a pattern the user chose to ignore for the watcher shown. Without one, or without
    // a selection in the view, "Ignore Changes Like This" is disabled.
    using IgnorePattern = std::function<void(const QString& pattern)>;
    void setIgnoreHandler(IgnorePattern handler);
    // Proposes a pattern for the words selected in the view (digits match any digits, the
    // rest itself) in a dialog where it can be edited; OK hands it to the ignore handler.
    void ignoreChangesLikeSelection();
    QPushButton* ignoreButton() const { return m_ignoreButton; }
    // The dialog ignoreChangesLikeSelection() opened, while it is open.
    QInputDialog* ignoreDialog() const { return m_ignoreDialog; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSelectedChange();
    void showChosenVersions();
    void showDiff(const QString& older, const QString& newer, bool folded);
    void updateIgnoreButton();
    int versionOfItem(int item) const;

    QLabel* m_heading = nullptr;
    QLabel* m_times = nullptr;
    QComboBox* m_chooser = nullptr;
    QComboBox* m_olderChooser = nullptr;
    QComboBox* m_newerChooser = nullptr;
    QComboBox* m_textChooser = nullptr;
    QTextEdit* m_view = nullptr;
    QPushButton* m_ignoreButton = nullptr;
    QPointer<QInputDialog> m_ignoreDialog;
    IgnorePattern m_ignore;
    QList<VQChangeHistory::Version> m_versions;
};
