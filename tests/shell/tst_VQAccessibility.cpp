// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader and the keyboard meet, on the offscreen platform: the accessibility
// tree of every window (no control without a name), the table's rows in words, Tab and Enter
// on the table, the status line's announcements, and the toolbar customiser's order by
// keyboard.

#include "ControllerFixture.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQPreferences.h"
#include "shell/VQEditWatcherController.h"
#include "shell/VQPreferencesPanel.h"
#include "shell/VQShowChangesWindow.h"
#include "shell/VQStatusLine.h"
#include "shell/VQToolbar.h"
#include "shell/VQToolbarCustomizeDialog.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <memory>

using namespace vqtest;
using Version = VQChangeHistory::Version;

namespace {

// Opens the application's windows over lists chosen by each case, then reads them through Qt's
// accessibility interfaces or drives them with key presses. Where a case needs the main window,
// the fixture holds the controller, and cleanup destroys it so that the next case starts afresh.
// The edit sheet and the preferences panel are shared instances that outlive a controller, so the
// cases that open them also close them. The table is addressed by row and by the column numbers
// given here, which follow the order of the model's columns.
enum Column
{
    IdColumn,
    PageColumn,
    LastUpdateColumn,
};

// Roles a person acts on or reads as a control: each needs a name of its own.
bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::Cell:
    case QAccessible::RowHeader:
    case QAccessible::ColumnHeader:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ProgressBar:
    case QAccessible::StatusBar:
        return true;
    // Other roles, such as windows, groups and plain text, may go without a name. The walk still
    // goes into their children.
    default:
        return false;
    }
}

// Controls whose name on this platform is their value: they need a label to tie them to.
bool needsLabel(QAccessible::Role role)
{
    // A combo box passes the name check by its current value alone, which does not say what the
    // value is for; hence this second check.
    return role == QAccessible::ComboBox;
}

// Names a node for the failure message, as in: role 43 QPushButton "ok" in panel. A node without a
// QObject, as a table cell may be, shows its role and, if it has one, its parent's object name.
QString describe(QAccessibleInterface* node)
{
    QString text = QStringLiteral("role %1").arg(int(node->role()));
    if (QObject* object = node->object())
        text +=
            QStringLiteral(" %1 \"%2\"")
                .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
    if (QAccessibleInterface* parent = node->parent(); parent && parent->object())
        text += QStringLiteral(" in %1").arg(parent->object()->objectName());
    return text;
}

// Every interactive node under root, hidden ones included (a menu or an overflow button is
// met once it opens), that has no name or no label where it needs one.
QStringList unnamedControls(QAccessibleInterface* root)
{
    QStringList problems;
    int visited = 0;
    // A std::function, because the lambda calls itself and so needs a name it can capture by
    // reference.
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                               int depth) {
        // The limits on depth and on the number of nodes end the walk even if the tree leads back
        // into itself. The root has depth 0. The null test comes first, as child() may return
        // nothing.
        if (!node || !node->isValid() || depth > 40 || ++visited > 5000)
            return;
        const QAccessible::Role role = node->role();
        // A combo box's popup list is a part of the combo box, which has the name; its items
        // are named by their texts.
        const bool popupOfComboBox = role == QAccessible::List && node->parent() &&
                                     node->parent()->role() == QAccessible::ComboBox;
        // Trimmed, so a name made of spaces counts as none.
        if (isInteractive(role) && !popupOfComboBox &&
            node->text(QAccessible::Name).trimmed().isEmpty())
            problems.append(QStringLiteral("no name: ") + describe(node));
        if (needsLabel(role)) {
            const auto* widget = qobject_cast<QWidget*>(node->object());
            // Either is enough: a name set on the widget itself, or another node tied to it as its
            // label, such as a QLabel with the box as its buddy. A node without a widget needs the
            // second.
            if ((!widget || widget->accessibleName().isEmpty()) &&
                node->relations(QAccessible::Label).isEmpty())
                problems.append(QStringLiteral("no label: ") + describe(node));
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(root, 0);
    return problems;
}

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Rows and columns count from 0, headers left out: row 1 is the one whose header says "Row 2". The
// result is null if the view has no table interface.
QAccessibleInterface* tableCell(QTableView* table, int row, int column)
{
    QAccessibleInterface* view = accessible(table);
    if (!view || !view->tableInterface())
        return nullptr;
    return view->tableInterface()->cellAt(row, column);
}

// A fixed day in UTC, so only the hour orders the versions: version(1, …) is older than version(2,
// …) in any time zone.
Version version(int hour, const QString& text)
{
    return {QDateTime(QDate(2026, 12, 18), QTime(hour, 0), Qt::UTC), text};
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    ControllerFixture f;
    TestHttpServer m_server;

    // Turns a row name of everyControlHasAName_data into an open window. The controller and its
    // list must exist already, as several windows work on row 0. An unknown name gives null, which
    // the caller's QVERIFY catches.
    QWidget* openWindow(const QString& which)
    {
        QMainWindow* main = f.controller->window();
        if (which == QLatin1String("main window"))
            return main;
        if (which == QLatin1String("narrow main window")) {
            // The toolbar's last items go into its overflow menu.
            main->resize(main->minimumSize());
            return main;
        }
        if (which == QLatin1String("edit sheet")) {
            // Selected first, so that the sheet opens for a known watcher.
            f.select(0);
            f.controller->editWatcherAction();
            return VQEditWatcherController::sharedInstance()->window();
        }
        if (which == QLatin1String("preferences")) {
            VQPreferencesPanel::sharedInstance()->showPreferencesPanel(main, [] {});
            return VQPreferencesPanel::sharedInstance()->window();
        }
        // Matches both "show changes" and "show changes, kept". Only the second records two
        // versions for the address of row 0, and it does so before the window opens, so the window
        // is met both without and with a kept change.
        if (which.startsWith(QLatin1String("show changes"))) {
            if (which.endsWith(QLatin1String("kept")))
                VQChangeHistory::inApplicationFolder().recordChange(
                    f.at(0)->url(), version(1, QStringLiteral("first page")),
                    version(2, QStringLiteral("second page")));
            f.controller->showChangesForRow(0);
            return f.controller->showChangesWindow();
        }
        if (which == QLatin1String("customize toolbar")) {
            auto* dialog = new VQToolbarCustomizeDialog(*f.controller->toolbar(), main);
            // The dialog deletes itself when closeWindow closes it, so neither the pointer nor its
            // accessible nodes may be used after that.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
            return dialog;
        }
        return nullptr;
    }

    // The edit sheet is left through its own cancel action, which ends the editing as well as
    // hiding the window. The other windows are simply closed.
    static void closeWindow(QWidget* window)
    {
        if (auto* sheet = VQEditWatcherController::sharedInstance(); sheet->window() == window) {
            sheet->cancelAction();
            return;
        }
        window->close();
    }

    QTableView* table() const { return f.controller->watcherTableView(); }

    // A widget gets the keyboard focus only in the active window, so the window is activated and
    // waited for before the table is given the focus. False means that key presses would not reach
    // the table.
    bool activate()
    {
        QWidget* main = f.controller->window();
        main->activateWindow();
        QApplication::setActiveWindow(main);
        if (!QTest::qWaitForWindowActive(main))
            return false;
        table()->setFocus(Qt::TabFocusReason);
        return table()->hasFocus();
    }

private slots:
    void initTestCase()
    {
        // The watchers' checks have to reach the local server directly, not through a proxy from
        // the environment.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
        // These routes stay for the whole run, as cleanup does not touch the server.
        m_server.setRoute("/fine", HttpResponse::html("<p>fine</p>"));
        m_server.setRoute("/gone", HttpResponse::error(404));
        m_server.setRoute("/broken", HttpResponse::error(500));
    }

    // Runs after a case that stopped at a failed check too, so a changed double-click preference
    // does not reach the next case.
    void cleanup()
    {
        VQPreferences::setDoubleClickOnTablePref(0);
        f.controller.reset();
    }

    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("which");
        for (const char* which : {"main window", "narrow main window", "edit sheet", "preferences",
                                  "show changes", "show changes, kept", "customize toolbar"})
            QTest::newRow(which) << QString::fromLatin1(which);
    }

    void everyControlHasAName()
    {
        QFETCH(QString, which);
        // The outcome is put together by hand, so a row with a failed check is there without any
        // request. With the other two, the list shows a seen, an updated and a failed watcher.
        auto failed = watcher(QStringLiteral("failed"));
        VQCheckOutcome outcome;
        outcome.checkedAt = QDateTime::currentDateTimeUtc();
        outcome.result = VQCheckOutcome::Result::Failed;
        outcome.failure.kind = platform::FetchFailure::Kind::TimedOut;
        failed->setLastCheck(outcome);
        QVERIFY(f.make({watcher(QStringLiteral("seen")),
                        watcher(QStringLiteral("updated"), VQWatcher::StatusUpdated), failed}));
        QWidget* window = openWindow(which);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Collected as plain strings while the window is open and judged only after it is closed:
        // a failing QVERIFY2 returns at once and would otherwise leave the window open for the
        // next row.
        const QStringList problems = unnamedControls(accessible(window));
        closeWindow(window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void theToolbarOverflowAndTheRowHeadersAreNamed()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b"))}));
        // Qt's own object name for the button that opens a toolbar's overflow menu. findChild
        // finds it while it is hidden, too.
        auto* more = f.controller->toolbar()->findChild<QAbstractButton*>(
            QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(more);
        QCOMPARE(accessible(more)->text(QAccessible::Name), QStringLiteral("More Toolbar Items"));
        QAccessibleInterface* view = accessible(table());
        QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Watchers"));
        // A cell of the second row, to tell a header counted from 1 ("Row 2") from one counted
        // from 0.
        QAccessibleTableCellInterface* first =
            tableCell(table(), 1, PageColumn)->tableCellInterface();
        QVERIFY(first);
        const QList<QAccessibleInterface*> rowHeaders = first->rowHeaderCells();
        // Qt makes the header cells afresh for each call and leaves them to the caller: the
        // cache takes them, to delete them when the test is done with them.
        QList<QAccessible::Id> made;
        for (QAccessibleInterface* header : rowHeaders)
            made.append(QAccessible::registerAccessibleInterface(header));
        // Set up before the comparisons, since a failing QCOMPARE returns from the test and would
        // skip a release written at its end.
        const auto release = qScopeGuard([&made] {
            for (QAccessible::Id id : std::as_const(made))
                QAccessible::deleteAccessibleInterface(id);
        });
        QCOMPARE(rowHeaders.size(), 1);
        QCOMPARE(rowHeaders.first()->text(QAccessible::Name), QStringLiteral("Row 2"));
        QCOMPARE(accessible(f.controller->statusProgressIndicator())->text(QAccessible::Name),
                 QStringLiteral("Check progress"));
    }

    void theComboBoxesOfThePreferencesAreTiedToTheirLabels_data()
    {
        // The popup is found by its object name; the label is the text a person reads beside it.
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("label");
        QTest::newRow("frequency") << "checkingFrequencyPopup"
                                   << "Check for changes:";
        QTest::newRow("animation") << "iconAnimationPopup"
                                   << "When a page changes:";
        QTest::newRow("badging") << "iconBadgingPopup"
                                 << "Application icon:";
    }

    void theComboBoxesOfThePreferencesAreTiedToTheirLabels()
    {
        QFETCH(QString, popup);
        QFETCH(QString, label);
        // Opened without a main window: this case makes no controller.
        VQPreferencesPanel::sharedInstance()->showPreferencesPanel(nullptr, [] {});
        QDialog* panel = VQPreferencesPanel::sharedInstance()->window();
        QVERIFY(panel);
        auto* box = panel->findChild<QWidget*>(popup);
        QVERIFY(box);
        QStringList labels;
        // Each relation is a pair of the other node and the kind of tie. The names of the tied
        // nodes are collected, so a failure shows which labels were found instead.
        for (const auto& [other, relation] : accessible(box)->relations(QAccessible::Label))
            labels.append(other->text(QAccessible::Name));
        QVERIFY2(labels.contains(label), qPrintable(labels.join(QLatin1Char('|'))));
        panel->close();
    }

    // Each row says its page, its address, whether it is updated and how its last check went.
    void rowsSayTheirStateAndTheirLastCheck()
    {
        const auto served = [this](const char* path, const char* title) {
            return std::make_shared<VQWatcher>(m_server.url(QString::fromLatin1(path)),
                                               QString::fromLatin1(title));
        };
        // Kept in a variable because its status is changed after the check. The empty title makes
        // the address stand for the page.
        auto seen = served("/fine", "");
        QVERIFY(f.make(
            {served("/gone", "Gone"), served("/broken", "Broken"), served("/fine", "Fine"), seen}));
        // Made before the check starts, so the signal cannot be missed however soon the check
        // ends.
        QSignalSpy finished(f.controller.get(), &VQAppController::checkCycleFinished);
        f.controller->checkNowAction();
        QVERIFY(finished.wait(20000));
        // The signal may come while the thread is still winding up; waiting for it keeps the list
        // from being changed under the reads below.
        f.controller->waitForCheckCycleThread();
        {
            // The watchers are shared with the checking thread, so the status is set under the
            // worker's lock. The inner block gives the lock back before reloadData.
            const std::lock_guard guard(f.controller->watchersWorker()->lock());
            // Rows 2 and 3 have the same address and both get their first content. Marking this
            // one as seen leaves the difference under test: "3, new" against plain "4".
            seen->setStatus(VQWatcher::StatusSeen);
        }
        f.controller->reloadData();

        struct Expected
        {
            int row;
            QString id;
            QString page;
            // Parts that the description must contain, in each of the three columns; the next list
            // holds parts that it must not contain in any of them.
            QStringList described;
            QStringList notDescribed;
            // A failed check stores nothing: the page never changed.
            bool neverChanged = false;
        };
        const QString fine = m_server.url(QStringLiteral("/fine"));
        const QList<Expected> rows{
            {0,
             QStringLiteral("1"),
             QStringLiteral("Gone, last check failed"),
             {QStringLiteral("Gone"), m_server.url(QStringLiteral("/gone")),
              QStringLiteral("Failed: HTTP status 404 Not Found")},
             {QStringLiteral("Updated")},
             true},
            {1,
             QStringLiteral("2"),
             QStringLiteral("Broken, last check failed"),
             {QStringLiteral("Failed: HTTP status 500 Internal Server Error")},
             {QStringLiteral("Updated")},
             true},
            // Updated by its first content: said as new, as it is shown.
            {2,
             QStringLiteral("3, new"),
             QStringLiteral("Fine"),
             {QStringLiteral("Fine"), fine, QStringLiteral("New: first check on "),
              QStringLiteral("First content")},
             {QStringLiteral("Failed"), QStringLiteral("Updated")}},
            // Without a title the address is the page, said once.
            {3,
             QStringLiteral("4"),
             fine,
             {fine, QStringLiteral("First content")},
             {QStringLiteral("Updated")}},
        };
        for (const Expected& row : rows) {
            const QString where = QStringLiteral("row %1").arg(row.row);
            QCOMPARE(tableCell(table(), row.row, IdColumn)->text(QAccessible::Name), row.id);
            QCOMPARE(tableCell(table(), row.row, PageColumn)->text(QAccessible::Name), row.page);
            // An empty last update is said as "never"; a date as it is shown.
            QCOMPARE(tableCell(table(), row.row, LastUpdateColumn)->text(QAccessible::Name),
                     row.neverChanged ? QStringLiteral("never")
                                      : f.cell(row.row, LastUpdateColumn).toString());
            // Keeps the comparison above from passing on two empty texts: an empty cell is allowed
            // only where the page never changed.
            QVERIFY(!f.cell(row.row, LastUpdateColumn).toString().isEmpty() || row.neverChanged);
            // The description has to be the same help wherever in the row the reader stands, so it
            // is checked in every column.
            for (int column : {IdColumn, PageColumn, LastUpdateColumn}) {
                const QString description =
                    tableCell(table(), row.row, column)->text(QAccessible::Description);
                for (const QString& part : row.described)
                    QVERIFY2(description.contains(part), qPrintable(where + ": " + description));
                for (const QString& part : row.notDescribed)
                    QVERIFY2(!description.contains(part), qPrintable(where + ": " + description));
            }
            // Title and address are the same here. A count of 2 would mean that the reader hears
            // the address twice.
            if (row.row == 3)
                QCOMPARE(tableCell(table(), row.row, PageColumn)
                             ->text(QAccessible::Description)
                             .count(fine),
                         1);
        }
    }

    // Deleted and inserted words are heard as such, in the order they are read, and the
    // reader's offsets meet the document's where the caret is.
    void showChangesSpeaksItsMarks_data()
    {
        // The third column is the whole spoken text, marks included, which is longer than what the
        // view shows.
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QString>("spoken");
        // The deleted word comes before the inserted one, and the unchanged "page" is said once,
        // outside both marks.
        QTest::newRow("one word replaced") << "first page"
                                           << "second page"
                                           << "[deleted: first] [inserted: second] page";
        // The space between the two marks is part of the speech, so the words do not run together
        // for the ear.
        QTest::newRow("words run together on screen") << "first"
                                                      << "Page"
                                                      << "[deleted: first] [inserted: Page]";
        QTest::newRow("a word added at the end") << "one two"
                                                 << "one two three"
                                                 << "one two [inserted: three]";
        // A line taken out or put in has its mark on a line of its own; the lines that stayed have
        // none.
        QTest::newRow("over lines") << "a\nb\nc"
                                    << "a\nc\nd"
                                    << "a\n[deleted: b]\nc\n[inserted: d]";
        // Only the spacing differs, which is no change of words: no marks, and the newer text is
        // shown with its two spaces.
        QTest::newRow("no change") << "same words"
                                   << "same  words"
                                   << "same  words";
    }

    void showChangesSpeaksItsMarks()
    {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QFETCH(QString, spoken);
        // Made directly, without a controller: the window needs only a title, an address and the
        // versions, the older first.
        VQShowChangesWindow window;
        window.showChanges(QStringLiteral("Page"), QStringLiteral("http://a.test/"),
                           {version(1, older), version(2, newer)});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTextEdit* view = window.changesView();
        QAccessibleInterface* node = accessible(view);
        QVERIFY(node);
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Changes"));
        QVERIFY(node->state().readOnly);
        QAccessibleTextInterface* text = node->textInterface();
        QVERIFY(text);
        // characterCount counts the spoken text. For "[deleted: first] [inserted: second] page"
        // that is 16 + 1 + 18 + 5 = 40, though the marks are not in the document.
        QCOMPARE(text->text(0, text->characterCount()), spoken);
        QCOMPARE(node->text(QAccessible::Value), spoken);

        // Every document position maps into the spoken text onto the same character, and
        // back.
        const QString shown = view->document()->toPlainText();
        for (int position = 0; position < shown.size(); ++position) {
            QTextCursor cursor(view->document());
            cursor.setPosition(position);
            view->setTextCursor(cursor);
            // The caret was set in the document, and the interface gives its place in the spoken
            // text. Before a marked run that place may be the mark's "[" or the space ahead of it,
            // not the letter itself, hence the three accepted forms.
            const int offset = text->cursorPosition();
            const QString at = text->text(offset, offset + 1);
            const QString marked = text->text(offset, offset + 10);
            QVERIFY2(at == shown.mid(position, 1) || marked.startsWith(QLatin1String("[")) ||
                         marked.startsWith(QLatin1String(" [")),
                     qPrintable(
                         QStringLiteral("%1 -> %2 \"%3\"").arg(position).arg(offset).arg(marked)));
            // The way back: setting the offset just read must put the caret on the position it
            // came from, also when the offset stands on a mark.
            text->setCursorPosition(offset);
            QCOMPARE(view->textCursor().position(), position);
        }

        // The marks are text attributes too.
        const qsizetype deleted = spoken.indexOf(QLatin1String("[deleted: "));
        // Rows without a deletion give -1 and skip this part.
        if (deleted >= 0) {
            int start = -1;
            int end = -1;
            // "[deleted: " has 10 characters, so +10 is the first letter of the word and +11 the
            // character after it. For "first" that is the "i"; for the one-letter "b" it is the
            // closing bracket, which has to carry the format as well.
            QVERIFY(text->attributes(int(deleted) + 11, &start, &end)
                        .contains(QLatin1String("line-through")));
            // The struck-out range has to begin at the mark, at most one character late, and reach
            // past the word's first letter. With the mark at 0, start is at most 1 and end at
            // least 11.
            QVERIFY(start <= deleted + 1 && end > deleted + 10);
        }
        const qsizetype inserted = spoken.indexOf(QLatin1String("[inserted: "));
        if (inserted >= 0) {
            int start = -1;
            int end = -1;
            // "[inserted: " is one character longer, hence +12. In the first row the mark is at 17
            // and offset 29 is the "e" of "second".
            QVERIFY(text->attributes(int(inserted) + 12, &start, &end)
                        .contains(QLatin1String("underline")));
        }
        // A selection made by a reader is the view's, over the same words.
        if (inserted >= 0) {
            // The word runs from the end of the mark's opening to the next bracket: in the first
            // row from 28 up to 34, which gives "second".
            const qsizetype word = inserted + 11;
            const QString insertedWord =
                spoken.mid(word, spoken.indexOf(QLatin1Char(']'), word) - word);
            // The 0 is the number of the selection, not an offset. The range begins at the mark,
            // but the view's selection has to begin with the word, as the mark is not in the
            // document.
            text->setSelection(0, int(inserted), text->characterCount());
            QVERIFY2(view->textCursor().selectedText().startsWith(insertedWord),
                     qPrintable(view->textCursor().selectedText()));
            int start = -1;
            int end = -1;
            text->selection(0, &start, &end);
            // The start may come back one character early, on the space or line break before the
            // mark. The end has to be exact.
            QVERIFY(start <= inserted && start >= inserted - 1);
            QCOMPARE(end, text->characterCount());
        }
    }

    void aChangedRowSaysItsDate()
    {
        auto changed = watcher(QStringLiteral("changed"));
        const QDateTime when(QDate(2026, 12, 30), QTime(9, 15), Qt::UTC);
        // Set by hand with no check run, so the row has a date and yet says "Not checked yet".
        changed->setLastUpdate(when);
        QVERIFY(f.make({changed}));
        // Compared with the cell's own text, so the case holds in whatever format dates are shown;
        // the next check rules out two empty texts.
        QCOMPARE(tableCell(table(), 0, LastUpdateColumn)->text(QAccessible::Name),
                 f.cell(0, LastUpdateColumn).toString());
        QVERIFY(!f.cell(0, LastUpdateColumn).toString().isEmpty());
        QVERIFY(tableCell(table(), 0, PageColumn)
                    ->text(QAccessible::Description)
                    .contains(QStringLiteral("Not checked yet")));
    }

    // A paused watcher says so in words, as its pause icon does for the eye; a failure is said
    // first, as its icon stands before the pause's.
    void aPausedRowSaysSo_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("name");
        // The first "paused" is the watcher's title, the second its state.
        QTest::newRow("paused") << false << "paused, paused";
        // The name has room for one state, and the failure takes it. The pause is then still told
        // in the description, which the test checks for both rows.
        QTest::newRow("paused after a failure") << true << "paused, last check failed";
    }

    void aPausedRowSaysSo()
    {
        QFETCH(bool, failed);
        QFETCH(QString, name);
        auto paused = watcher(QStringLiteral("paused"));
        // Changed and handed back whole, so the other settings keep their values.
        VQWatcherSettings settings = paused->settings();
        settings.paused = true;
        paused->setSettings(settings);
        if (failed) {
            VQCheckOutcome outcome;
            outcome.checkedAt = QDateTime::currentDateTimeUtc();
            outcome.result = VQCheckOutcome::Result::Failed;
            outcome.failure.kind = platform::FetchFailure::Kind::TimedOut;
            paused->setLastCheck(outcome);
        }
        QVERIFY(f.make({paused, watcher(QStringLiteral("running"))}));
        QCOMPARE(tableCell(table(), 0, PageColumn)->text(QAccessible::Name), name);
        QVERIFY(tableCell(table(), 0, LastUpdateColumn)
                    ->text(QAccessible::Description)
                    .contains(QStringLiteral("Paused: not checked until resumed")));
        // A running watcher beside the paused one shows that the words follow the setting and are
        // not said for every row.
        QCOMPARE(tableCell(table(), 1, PageColumn)->text(QAccessible::Name),
                 QStringLiteral("running"));
        QVERIFY(!tableCell(table(), 1, PageColumn)
                     ->text(QAccessible::Description)
                     .contains(QStringLiteral("Paused")));
    }

    // Does without make(), which would replace the stored list and so the selection this case is
    // about.
    void theCurrentRowIsSelectedAtStart()
    {
        // The list as it is found at start-up (the default watcher of a first run at least).
        f.controller = std::make_unique<VQAppController>();
        f.controller->setTerminationHandler([] {});
        QVERIFY(f.controller->numberOfRowsInTableView() > 0);
        QVERIFY(f.controller->loadMainInterface());
        QCOMPARE(f.controller->selectedRow(), 0);
        QCOMPARE(table()->currentIndex().row(), 0);
        // Both actions need a selected row, so their being enabled shows that the start selection
        // has reached the menus as well.
        QVERIFY(f.controller->action(QStringLiteral("editWatcherAction"))->isEnabled());
        QVERIFY(f.controller->action(QStringLiteral("launchURLAction"))->isEnabled());
    }

    void tabLeavesTheTable_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Tab") << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }

    void tabLeavesTheTable()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b")),
                        watcher(QStringLiteral("c"))}));
        QVERIFY(activate());
        // Starts at the top, so that Down has a row to go to.
        f.select(0);
        // Arrows move inside the table.
        QTest::keyClick(table(), Qt::Key_Down);
        QCOMPARE(f.controller->selectedRow(), 1);
        QVERIFY(table()->hasFocus());

        QTest::keyClick(table(), Qt::Key_Tab, modifiers);
        // By default Tab moves from cell to cell in a QTableView and would never let the keyboard
        // out. Here it has to leave, with the selection staying on row 1.
        QVERIFY(!table()->hasFocus());
        QCOMPARE(f.controller->selectedRow(), 1);
        // Only the widget after the table is named. Where Shift+Tab leads is left open, as long as
        // it is elsewhere.
        if (modifiers == Qt::NoModifier)
            QCOMPARE(QApplication::focusWidget(), f.controller->clearHighlightsButton());
        // And back the other way.
        QWidget* left = QApplication::focusWidget();
        QVERIFY(left);
        // Qt takes Tab with Shift as a step back, so the opposite modifier has to lead straight
        // back to the table.
        QTest::keyClick(left, Qt::Key_Tab,
                        modifiers == Qt::NoModifier ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(table()->hasFocus());
    }

    void enterDoesWhatADoubleClickDoes_data()
    {
        QTest::addColumn<int>("preference");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("edits");
        QTest::newRow("open, Return") << 0 << int(Qt::Key_Return) << true << false;
        QTest::newRow("open, keypad Enter") << 0 << int(Qt::Key_Enter) << true << false;
        QTest::newRow("edit, Return") << 1 << int(Qt::Key_Return) << false << true;
        // A value that stands for neither opening nor editing has to do nothing at all.
        QTest::newRow("unknown preference") << 7 << int(Qt::Key_Return) << false << false;
    }

    void enterDoesWhatADoubleClickDoes()
    {
        QFETCH(int, preference);
        QFETCH(int, key);
        QFETCH(bool, opens);
        QFETCH(bool, edits);
        // Takes the addresses that would go to the browser, so none is started, and gives the
        // handlers back when the test returns.
        UrlRecorder browser;
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b"))}));
        QVERIFY(activate());
        // Set after the controller is made, so the value has to be read when the key arrives.
        VQPreferences::setDoubleClickOnTablePref(preference);
        f.select(1);
        // The keypad's Enter comes with the keypad modifier on a real keyboard, so it is sent that
        // way here.
        QTest::keyClick(table(), Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // The whole list is compared, so opening the page twice fails as well as not opening it.
        QCOMPARE(browser.opened,
                 opens ? QList<QUrl>{QUrl(QStringLiteral("http://b.test/"))} : QList<QUrl>());
        VQEditWatcherController* sheet = VQEditWatcherController::sharedInstance();
        // The shared sheet may have no window yet when no case has opened it, hence the test
        // before isVisible.
        const bool editing = sheet->window() && sheet->window()->isVisible();
        QCOMPARE(editing, edits);
        if (editing) {
            QCOMPARE(sheet->urlTextField()->text(), QStringLiteral("http://b.test/"));
            // Leaves the shared sheet closed; still visible, it would count as editing in the next
            // row.
            sheet->cancelAction();
        }
    }

    void theStatusLineAnnouncesItsChanges()
    {
        QVERIFY(f.make({}));
        // The fixture's controller hands out a more general type; the cast gives access to the
        // announced signal.
        auto* line = qobject_cast<VQStatusLine*>(f.controller->statusTextField());
        QVERIFY(line);
        QAccessibleInterface* status = accessible(line);
        QCOMPARE(status->role(), QAccessible::StatusBar);
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Idle"));
        // The status bar of the window, where a screen reader looks for it.
        QAccessibleInterface* window = accessible(f.controller->window());
        QVERIFY(window);
        QAccessibleInterface* ancestor = status->parent();
        // Goes up parent by parent, as there may be containers between the status line and the
        // window. It ends at null if the line is not in the window's tree.
        while (ancestor && ancestor->object() != f.controller->window())
            ancestor = ancestor->parent();
        QVERIFY(ancestor);

        // Each new text is announced once; the same text again is not.
        QSignalSpy announced(line, &VQStatusLine::announced);
        // 600 seconds are the 10 minutes of the text below. A fixed source keeps the text the same
        // for both updates.
        f.controller->setRemainingTimeSource([] { return qint64(600); });
        f.controller->updateStatusText();
        f.controller->updateStatusText();
        const QString minutes = QStringLiteral("Idle. Next check in about 10 minutes");
        QCOMPARE(status->text(QAccessible::Name), minutes);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.at(0).at(0).toString(), minutes);

        // A check of an empty list ends on " " and then "Idle": both are told.
        QSignalSpy finished(f.controller.get(), &VQAppController::checkCycleFinished);
        f.controller->checkNowAction();
        QVERIFY(finished.wait(20000));
        f.controller->waitForCheckCycleThread();
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Idle"));
        // The minutes from before, then " ", then "Idle". The count goes on from the 1 above, as
        // the spy is the same.
        QCOMPARE(announced.size(), 3);
        QCOMPARE(announced.at(1).at(0).toString(), QStringLiteral(" "));
    }

    void theToolbarCanBeReorderedByKeyboard_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("to");
        QTest::newRow("up") << 1 << "moveUpButton" << 0;
        QTest::newRow("down") << 0 << "moveDownButton" << 1;
        QTest::newRow("up from the top") << 0 << "moveUpButton" << 0;
        // -1 stands for the last row, whose number is known only once the dialog is open.
        QTest::newRow("down from the bottom") << -1 << "moveDownButton" << -1;
    }

    void theToolbarCanBeReorderedByKeyboard()
    {
        QFETCH(int, from);
        QFETCH(QString, button);
        QFETCH(int, to);
        QVERIFY(f.make({}));
        VQToolbarCustomizeDialog dialog(*f.controller->toolbar(), f.controller->window());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.arrangement();
        const QStringList before = dialog.itemIdentifiers();
        // With five items, for example, both become 4: an item at the bottom has to stay there.
        if (from < 0)
            from = to = int(before.size()) - 1;
        list->setCurrentRow(from);
        // The item is followed by its identifier, since its row is what the button changes.
        const QString moved = before.at(from);
        auto* press = dialog.findChild<QPushButton*>(button);
        QVERIFY(press);
        // The buttons are reached from the list by Tab, and pressed with Space.
        QVERIFY(press->focusPolicy() & Qt::TabFocus);
        press->setFocus();
        // Pressed by key, not by click(), so the test fails if the button cannot take the focus.
        QTest::keyClick(press, Qt::Key_Space);
        QCOMPARE(dialog.itemIdentifiers().indexOf(moved), to);
        // The current row goes along with the item, so pressing again moves the same item further.
        QCOMPARE(list->currentRow(), to);
        // Moving must neither lose an item nor leave a second copy.
        QCOMPARE(dialog.itemIdentifiers().size(), before.size());
        QCOMPARE(accessible(list)->text(QAccessible::Name), QStringLiteral("Toolbar items"));
        QCOMPARE(accessible(dialog.palette())->text(QAccessible::Name),
                 QStringLiteral("Available items"));
    }
};

VQ_TEST_MAIN_WIDGETS(TestAccessibility)
#include "moc_ControllerFixture.cpp"
#include "tst_VQAccessibility.moc"
