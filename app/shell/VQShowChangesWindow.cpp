// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQShowChangesWindow.h"

#include "engine/VQChangeLines.h"
#include "engine/VQIgnorePatterns.h"
#include "engine/VQWatcherSettings.h"
#include "engine/VQWordDiff.h"
#include "shell/VQChangesView.h"
#include "shell/VQDisplayText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Moves each channel of the base colour towards the tint by the given share: 0 leaves the base and
// 1 gives the tint. With a white base, a tint of (230, 40, 40) and 0.3, red goes from 255 to about
// 247 and green and blue to about 190, a pale red. On a black base the same call gives a dark red,
// so one tint serves both kinds of style. Alpha isn't carried over; the result is opaque.
QColor tinted(const QColor& base, const QColor& tint, qreal amount)
{
    return QColor::fromRgbF(float(base.redF() + (tint.redF() - base.redF()) * amount),
                            float(base.greenF() + (tint.greenF() - base.greenF()) * amount),
                            float(base.blueF() + (tint.blueF() - base.blueF()) * amount));
}

QString shownTime(const QDateTime& time)
{
    if (!time.isValid())
        return VQShowChangesWindow::tr("unknown time");
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

// Only builds the widgets and leaves the choosers for versions empty; showChanges fills them and
// draws the first comparison.
VQShowChangesWindow::VQShowChangesWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowChangesWindow"));
    setWindowTitle(tr("Show Changes"));
    setModal(false);
    resize(720, 520);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    VQDisplayText::makePlain(m_heading);
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("changeChooser"));
    m_chooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* chooserLabel = new QLabel(tr("Change:"), this);
    chooserLabel->setBuddy(m_chooser);
    m_olderChooser = new QComboBox(this);
    m_olderChooser->setObjectName(QStringLiteral("olderChooser"));
    m_olderChooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* olderLabel = new QLabel(tr("Compare version:"), this);
    olderLabel->setBuddy(m_olderChooser);
    m_newerChooser = new QComboBox(this);
    m_newerChooser->setObjectName(QStringLiteral("newerChooser"));
    m_newerChooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* newerLabel = new QLabel(tr("with:"), this);
    newerLabel->setBuddy(m_newerChooser);
    m_textChooser = new QComboBox(this);
    m_textChooser->setObjectName(QStringLiteral("textChooser"));
    // The enum value travels as item data, so shownText and setShownText don't depend on the order
    // of the entries. The first one added becomes the default.
    m_textChooser->addItem(tr("Page text as it reads"), int(Text::Visible));
    m_textChooser->addItem(tr("Compared text"), int(Text::Compared));
    auto* textLabel = new QLabel(tr("Show:"), this);
    textLabel->setBuddy(m_textChooser);
    m_times = new QLabel(this);
    m_times->setObjectName(QStringLiteral("times"));
    VQDisplayText::makePlain(m_times);
    // Read-only, and read out with its marks in words.
    m_view = new VQChangesView(this);
    m_view->setObjectName(QStringLiteral("changesView"));
    m_view->setAcceptRichText(false);
    m_view->setUndoRedoEnabled(false);
    m_view->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    m_ignoreButton =
        buttons->addButton(tr("&Ignore Changes Like This…"), QDialogButtonBox::ActionRole);
    m_ignoreButton->setObjectName(QStringLiteral("ignoreButton"));
    m_ignoreButton->setToolTip(
        tr("Select words in the change, then have changes like them ignored from now on"));
    // Stays off until there is both a handler and a selection, see updateIgnoreButton.
    m_ignoreButton->setEnabled(false);
    connect(m_ignoreButton, &QPushButton::clicked, this,
            &VQShowChangesWindow::ignoreChangesLikeSelection);
    connect(m_view, &QTextEdit::selectionChanged, this, &VQShowChangesWindow::updateIgnoreButton);

    auto* chooserRow = new QHBoxLayout;
    chooserRow->addWidget(chooserLabel);
    chooserRow->addWidget(m_chooser);
    chooserRow->addStretch(1);
    chooserRow->addWidget(textLabel);
    chooserRow->addWidget(m_textChooser);
    auto* versionsRow = new QHBoxLayout;
    versionsRow->addWidget(olderLabel);
    versionsRow->addWidget(m_olderChooser);
    versionsRow->addWidget(newerLabel);
    versionsRow->addWidget(m_newerChooser);
    versionsRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(chooserRow);
    layout->addLayout(versionsRow);
    layout->addWidget(m_times);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);

    // Connected last: adding the first entry to m_textChooser above already changed its current
    // index, and showChosenVersions must not run before all the widgets it uses exist.
    connect(m_chooser, &QComboBox::currentIndexChanged, this,
            &VQShowChangesWindow::showSelectedChange);
    connect(m_olderChooser, &QComboBox::currentIndexChanged, this,
            &VQShowChangesWindow::showChosenVersions);
    connect(m_newerChooser, &QComboBox::currentIndexChanged, this,
            &VQShowChangesWindow::showChosenVersions);
    connect(m_textChooser, &QComboBox::currentIndexChanged, this,
            &VQShowChangesWindow::showChosenVersions);
}

void VQShowChangesWindow::setIgnoreHandler(IgnorePattern handler)
{
    m_ignore = std::move(handler);
    updateIgnoreButton();
}

// Runs on every change of the selection and when the handler is replaced, the two things the
// button depends on.
void VQShowChangesWindow::updateIgnoreButton()
{
    m_ignoreButton->setEnabled(m_ignore && m_view->textCursor().hasSelection());
}

void VQShowChangesWindow::ignoreChangesLikeSelection()
{
    if (!m_ignore)
        return;
    // QTextCursor gives line breaks in a selection as U+2029, so they are turned into ordinary
    // newlines before a pattern is made from the text.
    QString selected = m_view->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Just the start of a long selection is used, a quarter of the permitted pattern length, so a
    // proposal may grow to four times its source text and still fit.
    const QString pattern =
        VQIgnorePatterns::proposeFor(selected.left(VQWatcherSettings::maxPatternLength / 4));
    if (pattern.isEmpty())
        return;
    // One pattern dialog at a time: a second click replaces the open one with a proposal for the
    // new selection. The dialog deletes itself on closing, so m_ignoreDialog must read as null
    // after that; this test alone guards the call.
    if (m_ignoreDialog)
        m_ignoreDialog->close();
    // Not modal to the application: the window stays readable while the pattern is edited.
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("ignorePatternDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Ignore Changes Like This"));
    dialog->setLabelText(tr("Changes that this text or /regular expression/ matches will no "
                            "longer count for this watcher:"));
    dialog->setTextValue(pattern);
    m_ignoreDialog = dialog;
    // Emitted when the dialog is accepted, not when it is cancelled. The handler is tested again
    // because setIgnoreHandler may have cleared it while the dialog was open.
    connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& chosen) {
        if (m_ignore && !chosen.isEmpty())
            m_ignore(chosen);
    });
    // Returns at once, so the answer arrives through the signal connected above.
    dialog->open();
}

// Expects the versions oldest first; the choosers list them the other way round. An empty title
// falls back to the address.
void VQShowChangesWindow::showChanges(const QString& title, const QString& url,
                                      const QList<VQChangeHistory::Version>& versions)
{
    m_versions = versions;
    const QString name = title.isEmpty() ? url : title;
    VQDisplayText::setPlainText(m_heading, name);
    setWindowTitle(VQDisplayText::windowTitle(tr("Changes of %1").arg(name)));

    // Clearing and filling would otherwise emit currentIndexChanged and draw from half-filled
    // choosers. The blockers last until the function returns, which is why showSelectedChange is
    // called directly at the end.
    const QSignalBlocker blocker(m_chooser);
    const QSignalBlocker olderBlocker(m_olderChooser);
    const QSignalBlocker newerBlocker(m_newerChooser);
    m_chooser->clear();
    m_olderChooser->clear();
    m_newerChooser->clear();
    // Newest change first: entry i compares text n-2-i with text n-1-i.
    for (qsizetype newer = versions.size() - 1; newer >= 1; --newer)
        m_chooser->addItem(
            tr("%1 to %2")
                .arg(shownTime(versions[newer - 1].time), shownTime(versions[newer].time)));
    m_chooser->setEnabled(m_chooser->count() > 1);
    // Newest version first, numbered as `vantquill --diff INDEX --versions` numbers them.
    for (qsizetype version = versions.size() - 1; version >= 0; --version) {
        const QString item = tr("%1: %2").arg(version + 1).arg(shownTime(versions[version].time));
        m_olderChooser->addItem(item);
        m_newerChooser->addItem(item);
    }
    // Two versions form just one change, so there is nothing to choose until a third is kept.
    m_olderChooser->setEnabled(versions.size() > 2);
    m_newerChooser->setEnabled(versions.size() > 2);
    m_chooser->setCurrentIndex(m_chooser->count() > 0 ? 0 : -1);
    showSelectedChange();
}

int VQShowChangesWindow::changeCount() const
{
    return m_chooser->count();
}

// Works through the chooser's signal, which runs showSelectedChange. Choosing the entry that is
// already current emits nothing and redraws nothing.
void VQShowChangesWindow::selectChange(int index)
{
    m_chooser->setCurrentIndex(index);
}

QColor VQShowChangesWindow::deletedBackground(const QPalette& palette)
{
    return tinted(palette.color(QPalette::Base), QColor(230, 40, 40), 0.3);
}

QColor VQShowChangesWindow::insertedBackground(const QPalette& palette)
{
    return tinted(palette.color(QPalette::Base), QColor(40, 190, 60), 0.3);
}

void VQShowChangesWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The marks follow a switch between light and dark styles.
    if (event->type() == QEvent::PaletteChange && !m_versions.isEmpty())
        showChosenVersions();
}

// Converts between a chooser position (newest first) and an index into m_versions (oldest first).
// The mapping is its own inverse, so compareVersions uses it in the other direction: with four
// versions, item 0 is version 3 and version 3 is item 0. No selection, -1, stays -1.
int VQShowChangesWindow::versionOfItem(int item) const
{
    return item < 0 ? -1 : int(m_versions.size()) - 1 - item;
}

// Takes zero-based indexes into m_versions, one less than the numbers shown in the choosers. Both
// choosers are set with signals blocked so that the view is drawn once, and not for a mix of the
// new older version and the previous newer one.
void VQShowChangesWindow::compareVersions(int older, int newer)
{
    {
        const QSignalBlocker olderBlocker(m_olderChooser);
        const QSignalBlocker newerBlocker(m_newerChooser);
        m_olderChooser->setCurrentIndex(versionOfItem(older));
        m_newerChooser->setCurrentIndex(versionOfItem(newer));
    }
    showChosenVersions();
}

// While the text chooser is disabled the compared text is shown, whatever entry is selected. The
// selection itself is kept and applies again once a pair has visible text on both sides.
VQShowChangesWindow::Text VQShowChangesWindow::shownText() const
{
    return m_textChooser->isEnabled() ? Text(m_textChooser->currentData().toInt()) : Text::Compared;
}

void VQShowChangesWindow::setShownText(Text text)
{
    m_textChooser->setCurrentIndex(m_textChooser->findData(int(text)));
}

void VQShowChangesWindow::showSelectedChange()
{
    const int index = m_chooser->currentIndex();
    if (index >= 0 && m_versions.size() >= 2) {
        // The change chosen is a pair of versions next to each other.
        const QSignalBlocker olderBlocker(m_olderChooser);
        const QSignalBlocker newerBlocker(m_newerChooser);
        // Items run from newest to oldest, so the older side is one further down. With three
        // versions, entry 0 selects item 1 (version 1) and item 0 (version 2).
        m_olderChooser->setCurrentIndex(index + 1);
        m_newerChooser->setCurrentIndex(index);
    }
    showChosenVersions();
}

// Every redraw ends up here, and the pair is read from the two version choosers, not from
// m_chooser. They may hold any pair, even the same version twice or the newer one on the older
// side.
void VQShowChangesWindow::showChosenVersions()
{
    // showDiff inserts at the start of the document, so text left from the last comparison would
    // remain behind the new one.
    m_view->clear();
    const int olderVersion = versionOfItem(m_olderChooser->currentIndex());
    const int newerVersion = versionOfItem(m_newerChooser->currentIndex());
    if (m_versions.size() < 2 || olderVersion < 0 || newerVersion < 0) {
        m_times->setText(QString());
        m_textChooser->setEnabled(false);
        m_view->setPlainText(tr("No change of this page is kept yet. Changes found from now on "
                                "are shown here."));
        return;
    }
    // The change chooser follows a pair of neighbours and shows nothing for any other pair.
    {
        // Unblocked, this would call showSelectedChange, which comes back here before the first
        // run has finished.
        const QSignalBlocker blocker(m_chooser);
        // With four versions, comparing version 1 with version 2 selects entry 4 - 1 - 2 = 1;
        // comparing version 0 with version 2 clears the selection.
        m_chooser->setCurrentIndex(
            newerVersion == olderVersion + 1 ? int(m_versions.size()) - 1 - newerVersion : -1);
    }
    const VQChangeHistory::Version& older = m_versions[olderVersion];
    const VQChangeHistory::Version& newer = m_versions[newerVersion];
    VQDisplayText::setPlainText(
        m_times,
        tr("Older text: %1    Newer text: %2").arg(shownTime(older.time), shownTime(newer.time)));
    // Has to come before shownText, which reads the enabled state. The test is for null, not
    // empty: a page whose visible text is an empty string can still be compared.
    m_textChooser->setEnabled(!older.visibleText.isNull() && !newer.visibleText.isNull());
    if (shownText() == Text::Visible)
        showDiff(older.visibleText, newer.visibleText, true);
    else
        showDiff(older.text, newer.text, false);
}

// Fills the cleared view with one run of text holding both versions, marked by format. With folded
// set, the segments are first grouped into lines, and a fold entry is written as a short note in
// place of its text.
void VQShowChangesWindow::showDiff(const QString& olderText, const QString& newerText, bool folded)
{
    const QPalette& colours = m_view->palette();
    QTextCharFormat same;
    same.setForeground(colours.color(QPalette::Text));
    QTextCharFormat deleted = same;
    deleted.setBackground(deletedBackground(colours));
    // Strike-out here and underline below keep the two kinds apart without relying on colour.
    deleted.setFontStrikeOut(true);
    QTextCharFormat inserted = same;
    inserted.setBackground(insertedBackground(colours));
    inserted.setFontUnderline(true);
    QTextCharFormat fold = same;
    fold.setForeground(colours.color(QPalette::PlaceholderText));
    fold.setFontItalic(true);

    QTextCursor cursor(m_view->document());
    int firstChange = -1;
    const auto insertPieces = [&](const QList<VQWordDiff::Segment>& pieces) {
        for (const VQWordDiff::Segment& segment : pieces) {
            // Remembers where the first deleted or inserted piece starts. The position is taken
            // from the cursor, so fold notes and line breaks already written are counted: after
            // "Price " at the top, a changed number starts at 6.
            if (firstChange < 0 && segment.kind != VQWordDiff::Kind::Same)
                firstChange = cursor.position();
            switch (segment.kind) {
            case VQWordDiff::Kind::Same:
                cursor.insertText(segment.text, same);
                break;
            case VQWordDiff::Kind::Deleted:
                cursor.insertText(segment.text, deleted);
                break;
            case VQWordDiff::Kind::Inserted:
                cursor.insertText(segment.text, inserted);
                break;
            }
        }
    };
    // Groups all insertions into one edit, so that the document is not laid out again after each
    // piece.
    cursor.beginEditBlock();
    const QList<VQWordDiff::Segment> segments = VQWordDiff::compare(olderText, newerText);
    if (folded) {
        const QList<VQChangeLines::Line> lines = VQChangeLines::fold(segments);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Breaks go between lines, so none follows the last.
            if (i > 0)
                cursor.insertText(QStringLiteral("\n"), same);
            if (lines[i].folded > 0)
                cursor.insertText(VQChangeLines::foldText(lines[i].folded), fold);
            else
                insertPieces(lines[i].pieces);
        }
    } else {
        insertPieces(segments);
    }
    cursor.endEditBlock();
    // Open at the first change rather than at the top of a long page.
    QTextCursor shown(m_view->document());
    // Equal texts leave firstChange at -1, and the view then opens at the top.
    shown.setPosition(std::max(firstChange, 0));
    m_view->setTextCursor(shown);
    m_view->ensureCursorVisible();
}
