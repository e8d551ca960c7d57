// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQWatcherCommands.h"

#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"
#include "engine/VQWebAddress.h"
#include "shell/VQAddWatchersCommand.h"
#include "shell/VQDisplayText.h"
#include "shell/VQEditWatcherCommand.h"
#include "shell/VQEditWatcherController.h"
#include "shell/VQMoveWatcherCommand.h"
#include "shell/VQRemoveWatchersCommand.h"
#include "shell/VQWatcherTableModel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QUrl>

#include <mutex>

namespace {

// Open Updated Pages asks first when it would open more pages than this.
constexpr int mostPagesOpenedUnasked = 10;

} // namespace

// The undo stack is used without a test, so the context has to supply it and keep it alive as long
// as commands can run. Callbacks such as showStatus and checkWatchers may be left empty; they are
// tested before each call.
VQWatcherCommands::VQWatcherCommands(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{}

std::optional<QUrl> VQWatcherCommands::browserURLForAddress(const QString& address)
{
    // Parsed as strictly as a URL object would be; only web pages go to the browser, so a
    // dropped "file:" or other line never reaches the desktop's file opener.
    return VQWebAddress::webURL(address);
}

// True only when the desktop took the page. The reason may be null and is written only on failure,
// so a caller that opens several pages keeps the text of the last one that failed.
bool VQWatcherCommands::openPage(const QString& address, QString* reason)
{
    const std::optional<QUrl> url = browserURLForAddress(address);
    if (!url) {
        if (reason)
            *reason = QCoreApplication::translate("VQAppController", "not a web address");
        return false;
    }
    // The desktop answers false when it finds no browser to hand the page to.
    if (QDesktopServices::openUrl(*url))
        return true;
    if (reason)
        *reason = QCoreApplication::translate("VQAppController", "no web browser found");
    return false;
}

QList<VQWatcherPtr> VQWatcherCommands::selectedWatchers() const
{
    return m_context.selectedWatchers ? m_context.selectedWatchers() : QList<VQWatcherPtr>();
}

// Takes the list's lock itself. That lock is a plain std::mutex, so a caller that already holds it
// would deadlock here.
int VQWatcherCommands::rowCount() const
{
    VQWatchersWorker* worker = list();
    if (!worker)
        return 0;
    const std::lock_guard guard(worker->lock());
    return worker->watchersCount();
}

void VQWatcherCommands::showStatus(const QString& text)
{
    if (m_context.showStatus)
        m_context.showStatus(text);
}

void VQWatcherCommands::newWatcherAction()
{
    VQWatchersWorker* worker = list();
    if (!worker)
        return;
    const VQWatcherPtr added = worker->appendNewWatcher();
    int count = 0;
    {
        // The last row is used as the new watcher's place, both for the selection and for the undo
        // step: with 5 watchers after the append it is row 4.
        const std::lock_guard guard(worker->lock());
        count = worker->watchersCount();
    }
    if (QTableView* table = m_context.tableView ? m_context.tableView() : nullptr) {
        table->clearSelection();
        table->selectRow(count - 1);
    }
    // One step takes the new watcher back, with what the sheet gave it.
    m_context.undoStack->push(
        new VQAddWatchersCommand(listCommandContext(), {{count - 1, added}},
                                 QCoreApplication::translate("VQAppController", "New Watcher")));
    // The flag makes the sheet's result start a check instead of pushing a second undo step.
    editWatcher(added, true);
}

void VQWatcherCommands::editWatcherAction()
{
    VQWatchersWorker* worker = list();
    const qint32 row = selectedRow();
    if (!worker || row < 0)
        return;
    VQWatcherPtr watcher;
    {
        // From here on the edit follows the watcher and not its row, which can change while the
        // sheet is open.
        const std::lock_guard guard(worker->lock());
        watcher = worker->watcherAtIndex(row);
    }
    if (watcher)
        editWatcher(watcher, false);
}

// Shows the edit sheet and turns its outcome into an undo step. The sheet writes into the watcher
// itself, so the old fields are copied first; didEdit copies them again and pushes a command only
// if the two sets differ. For a new watcher it asks for a check instead, whether or not the fields
// differ.
void VQWatcherCommands::editWatcher(const VQWatcherPtr& watcher, bool isNew)
{
    VQEditWatcherCommand::Fields before;
    if (VQWatchersWorker* worker = list()) {
        const std::lock_guard guard(worker->lock());
        before = {watcher->url(), watcher->title(), watcher->settings()};
    }
    // The list may be gone (termination) before the sheet is; then nothing else runs.
    QPointer<VQWatcherCommands> self(this);
    // Hands the sheet a lock it holds while it writes. When the list is gone, the result is an
    // empty unique_lock that owns nothing.
    auto lockFields = [self] {
        VQWatchersWorker* list = self ? self->list() : nullptr;
        return list ? std::unique_lock<std::mutex>(list->lock()) : std::unique_lock<std::mutex>();
    };
    auto didEdit = [self, watcher, before, isNew] {
        VQWatchersWorker* worker = self ? self->list() : nullptr;
        if (!worker)
            return;
        VQEditWatcherCommand::Fields after;
        {
            // Only the copying is locked; the announcement, the check and the push below run with
            // the lock released.
            const std::lock_guard guard(worker->lock());
            after = {watcher->url(), watcher->title(), watcher->settings()};
        }
        // The sheet wrote the fields under the list's lock.
        worker->announceChanged(watcher);
        if (isNew) {
            // The new watcher's page is checked (and named) at once.
            if (self->m_context.checkWatchers)
                self->m_context.checkWatchers({watcher});
        } else if (after != before) {
            self->m_context.undoStack->push(
                new VQEditWatcherCommand(self->listCommandContext(), watcher, before, after));
        }
    };
    VQEditWatcherController::sharedInstance()->showEditWatcherPanel(window(), watcher, lockFields,
                                                                    didEdit);
}

void VQWatcherCommands::deleteWatcherAction()
{
    const QList<VQWatcherPtr> watchers = selectedWatchers();
    if (!list() || watchers.isEmpty())
        return;
    // Nothing is removed here directly: QUndoStack::push() calls the command's redo() at once, and
    // the change is left to the command.
    m_context.undoStack->push(new VQRemoveWatchersCommand(listCommandContext(), watchers));
}

void VQWatcherCommands::moveUpAction()
{
    const qint32 row = selectedRow();
    // The first test covers both no selection (-1) and the top row. A filtered table allows no
    // moves.
    if (row <= 0 || row >= rowCount() || filtered())
        return;
    moveSelectedWatcher(row, row - 1, QCoreApplication::translate("VQAppController", "Move Up"));
}

void VQWatcherCommands::moveDownAction()
{
    const qint32 row = selectedRow();
    // With 5 rows, row 4 is the last: 4 + 1 is not below 5, so it stays.
    if (row < 0 || row + 1 >= rowCount() || filtered())
        return;
    // Dropped before the row after the next one, it lands one row lower.
    moveSelectedWatcher(row, row + 2, QCoreApplication::translate("VQAppController", "Move Down"));
}

// The target is the row the watcher is put in front of, counted while it is still in its old
// place. From row 2, Move Up passes 1 and Move Down passes 4, which leaves it at row 3.
void VQWatcherCommands::moveSelectedWatcher(qint32 from, qint32 to, const QString& text)
{
    VQWatchersWorker* worker = list();
    if (!worker)
        return;
    VQWatcherPtr watcher;
    {
        const std::lock_guard guard(worker->lock());
        watcher = worker->watcherAtIndex(from);
    }
    if (watcher)
        m_context.undoStack->push(
            new VQMoveWatcherCommand(listCommandContext(), watcher, from, to, text));
}

VQWatcherListCommand::Context VQWatcherCommands::listCommandContext()
{
    // Commands on the undo stack can outlive this object, so the callbacks hold a guarded pointer:
    // once it is null, the list reads as nullptr and a change is not passed on.
    QPointer<VQWatcherCommands> self(this);
    VQWatcherListCommand::Context context;
    context.list = [self] { return self ? self->list() : nullptr; };
    context.didChange = [self](const VQWatcherListCommand::Done& done) {
        if (!self)
            return;
        // The table follows the list by itself; the selection, badge and saved file follow
        // the change here.
        const Context& window = self->m_context;
        // Row 0 or above selects that single row; a negative row means the selection is given as
        // watchers instead.
        if (done.selectedRow >= 0) {
            if (window.selectRow)
                window.selectRow(done.selectedRow);
        } else if (window.selectWatchers) {
            window.selectWatchers(done.selected);
        }
        if (done.removed && window.forgetChangesOfRemovedWatchers)
            window.forgetChangesOfRemovedWatchers();
    };
    return context;
}

void VQWatcherCommands::checkSelectedAction()
{
    if (m_context.checkWatchers)
        m_context.checkWatchers(selectedWatchers());
}

// Runs after the worker has put the watchers into the list; each entry pairs a row with its
// watcher. The whole batch becomes one undo step and one check, and an empty batch leaves no step
// behind.
void VQWatcherCommands::watchersWereAdded(const VQWatcherListCommand::Placed& added,
                                          const QString& actionName)
{
    if (added.isEmpty())
        return;
    QList<VQWatcherPtr> watchers;
    for (const auto& entry : added)
        watchers.append(entry.second);
    m_context.undoStack->push(new VQAddWatchersCommand(listCommandContext(), added, actionName));
    if (m_context.checkWatchers)
        m_context.checkWatchers(watchers);
}

void VQWatcherCommands::launchURLAction()
{
    VQWatchersWorker* worker = list();
    const qint32 row = selectedRow();
    if (!worker || row < 0)
        return;
    VQWatcherPtr watcher;
    QString address;
    QString name;
    {
        // The address and name are copied under the lock and the page is opened after its release,
        // so the call to the desktop does not hold up others who need the list.
        const std::lock_guard guard(worker->lock());
        watcher = worker->watcherAtIndex(row);
        if (!watcher)
            return;
        address = watcher->url();
        name = watcher->title().isEmpty() ? address : watcher->title();
    }
    // A page that did not open stays updated: the user has not seen it.
    QString reason;
    if (!openPage(address, &reason)) {
        showStatus(QCoreApplication::translate("VQAppController", "%1 did not open: %2")
                       .arg(VQDisplayText::elided(name, 80), reason));
        return;
    }
    bool updated = false;
    {
        // Read only now, since the status may have changed while the page was being opened; a
        // watcher already seen is not changed again.
        const std::lock_guard guard(worker->lock());
        updated = watcher->status() != VQWatcher::StatusSeen;
    }
    // The table, the badge and the saving follow the list.
    if (updated)
        worker->changeWatcher(watcher,
                              [](VQWatcher& seen) { seen.setStatus(VQWatcher::StatusSeen); });
}

// Goes through the list twice: first to count the updated watchers, so that the question can give
// their number, then to open them. With the limit at 10, ten pages open unasked and eleven ask.
// The second pass reads each status afresh, so it can open more or fewer pages than were counted.
void VQWatcherCommands::launchAllNewURLsAction()
{
    VQWatchersWorker* worker = list();
    if (!worker)
        return;
    int updated = 0;
    {
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i)
            if (const VQWatcherPtr watcher = worker->watcherAtIndex(i);
                watcher && watcher->status() != VQWatcher::StatusSeen)
                ++updated;
    }
    // A flood of browser tabs only when the user says so.
    if (updated > mostPagesOpenedUnasked && !confirmOpeningPages(updated))
        return;
    // The question runs an event loop of its own, in which the list can go away, so it is fetched
    // again.
    worker = list();
    if (!worker)
        return;
    int notOpened = 0;
    QString reason;
    // The lock is released while each page opens and the list can change meanwhile, so the end is
    // tested against the current count for every row instead of a count taken beforehand.
    for (qint32 i = 0;; ++i) {
        VQWatcherPtr watcher;
        QString address;
        {
            const std::lock_guard guard(worker->lock());
            if (i >= worker->watchersCount())
                break;
            watcher = worker->watcherAtIndex(i);
            if (!watcher || watcher->status() == VQWatcher::StatusSeen)
                continue;
            address = watcher->url();
        }
        // Only the pages the desktop took are seen.
        if (!openPage(address, &reason)) {
            ++notOpened;
            continue;
        }
        worker->changeWatcher(watcher,
                              [](VQWatcher& seen) { seen.setStatus(VQWatcher::StatusSeen); });
    }
    // The reason shown is that of the last page that failed, while the number covers them all.
    if (notOpened > 0)
        showStatus(QCoreApplication::translate("VQAppController", "%n pages did not open: %1",
                                               nullptr, notOpened)
                       .arg(reason));
}

void VQWatcherCommands::clearAllHightlights()
{
    VQWatchersWorker* worker = list();
    if (!worker)
        return;
    // Watchers are collected under the lock and changed after its release, as changeWatcher() is
    // called elsewhere in this class. Keeping watchers instead of rows means that a move in
    // between does not redirect the change.
    QList<VQWatcherPtr> updated;
    {
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i) {
            const VQWatcherPtr watcher = worker->watcherAtIndex(i);
            if (watcher && watcher->status() != VQWatcher::StatusSeen)
                updated.append(watcher);
        }
    }
    for (const VQWatcherPtr& watcher : std::as_const(updated))
        worker->changeWatcher(watcher,
                              [](VQWatcher& seen) { seen.setStatus(VQWatcher::StatusSeen); });
}

// Adds the addresses in the text at the top of the list and returns how many were added. Both
// output pointers may be null; they are reset before the first return, so a caller finds no old
// values in them even when there is no list and the answer is 0.
int VQWatcherCommands::serviceAddURL(const QString& text, VQAddressLines::Refused* refused,
                                     QString* refusal)
{
    if (refused)
        *refused = {};
    if (refusal)
        refusal->clear();
    VQWatchersWorker* worker = list();
    if (!worker)
        return 0;
    const VQAddResult result = worker->addWatchersAtTop(text);
    VQWatcherListCommand::Placed added;
    // Added watchers stand in consecutive rows: three with first at 0 get rows 0, 1 and 2.
    for (int i = 0; i < result.count(); ++i)
        added.append({result.first + i, result.added.at(i)});
    // Only one message is shown, and a refusal text goes before the refused lines.
    if (!result.refusal.isEmpty())
        showStatus(result.refusal);
    else
        showRefusedLines(result.refused);
    watchersWereAdded(added, QCoreApplication::translate("VQAppController", "Add Watchers"));
    if (refused)
        *refused = result.refused;
    if (refusal)
        *refusal = result.refusal;
    return int(added.size());
}

bool VQWatcherCommands::confirmOpeningPages(int count)
{
    const QString title =
        QCoreApplication::translate("VQAppController", "Open %1 pages?").arg(count);
    QMessageBox box(QMessageBox::Question, title, title, QMessageBox::NoButton, window());
    box.setInformativeText(QCoreApplication::translate(
        "VQAppController",
        "Each updated page opens in your web browser, one after another, in list order."));
    QPushButton* open =
        box.addButton(QCoreApplication::translate("VQAppController", "Open %1 Pages").arg(count),
                      QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(open);
    box.setObjectName(QStringLiteral("openPagesConfirmation"));
    box.exec();
    // Escape or closing the box counts as Cancel, so only the Open button gives true.
    return box.clickedButton() == open;
}

void VQWatcherCommands::showRefusedLines(const VQAddressLines::Refused& refused)
{
    if (refused.total() <= 0)
        return;
    // Until the status timer's next text, or the next check's.
    showStatus(VQAddressLines::refusalsText(refused));
}

void VQWatcherCommands::doubleClickOnTable()
{
    if (selectedRow() < 0)
        return;
    // Preference 0 opens the page and 1 opens the edit sheet; with another value a double click
    // does nothing.
    switch (VQPreferences::getDoubleClickOnTablePref()) {
    case 0:
        launchURLAction();
        break;
    case 1:
        editWatcherAction();
        break;
    default:
        break;
    }
}

// Takes two kinds of drop: a row dragged within the table is moved, and other data is read as text
// whose addresses are added at the row. The answer is true on every path, also when nothing was
// moved or added.
bool VQWatcherCommands::tableViewAcceptDrop(const QMimeData* data, int row)
{
    VQWatchersWorker* worker = list();
    if (!worker || !data)
        return true;
    if (VQWatcherTableModel::isOwnRowDrag(data)) {
        const QString rows = QString::fromUtf8(data->data(VQWatcherTableModel::RowListType));
        bool ok = false;
        // Only the first number counts, so one watcher moves per drag: "3-4-7" gives 3. If the
        // first part is empty or not a number, ok is false and nothing moves.
        const int from = rows.split(QLatin1Char('-')).value(0).toInt(&ok);
        VQWatcherPtr moved;
        if (ok) {
            const std::lock_guard guard(worker->lock());
            // The drop row names a gap from 0 to count, the last being the end of the list. With 5
            // rows, row 2 dropped at gap 2 or 3 stays, at gap 5 it becomes the last, and gap -1 is
            // refused.
            const int count = worker->watchersCount();
            // Dropped before itself or before the next row, it stays where it is.
            if (from >= 0 && from < count && row >= 0 && row <= count && from != row &&
                from + 1 != row)
                moved = worker->watcherAtIndex(from);
        }
        if (moved)
            m_context.undoStack->push(new VQMoveWatcherCommand(
                listCommandContext(), moved, from, row,
                QCoreApplication::translate("VQAppController", "Move Watcher")));
        else if (m_context.reloadData)
            m_context.reloadData();
        return true;
    }
    // The undo step takes its rows from the result's first row and not from the drop row, so it
    // records where the worker says the watchers went.
    const VQAddResult result = worker->addWatchersFromText(data->text(), row);
    VQWatcherListCommand::Placed added;
    for (int i = 0; i < result.count(); ++i)
        added.append({result.first + i, result.added.at(i)});
    if (!result.refusal.isEmpty())
        showStatus(result.refusal);
    else
        showRefusedLines(result.refused);
    watchersWereAdded(added,
                      QCoreApplication::translate("VQAppController", "Add Dropped Watchers"));
    return true;
}
