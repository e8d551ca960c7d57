// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The commands, their menu rules, the dock menu hook and the system service: operations of
// VQAppController.

#include "shell/VQAppController.h"

#include "shell/VQAddWatchersCommand.h"
#include "shell/VQApplicationService.h"
#include "shell/VQDisplayText.h"
#include "shell/VQEditWatcherCommand.h"
#include "shell/VQEditWatcherController.h"
#include "shell/VQMoveWatcherCommand.h"
#include "shell/VQPreferencesPanel.h"
#include "shell/VQRemoveWatchersCommand.h"
#include "shell/VQToolbar.h"
#include "shell/VQWatcherTableModel.h"

#include "engine/VQApplicationIdentity.h"
#include "engine/VQPreferences.h"

#include "engine/VQWebAddress.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QUrl>

namespace {

// It goes through openPage like a watcher's address, so it has to pass VQWebAddress::webURL as a
// web address. The same text names the page in the status line when it does not open.
const QString productWebSite = QStringLiteral("https://www.quillmark.org/vantquill/");

// Open Updated Pages asks first when it would open more pages than this.
constexpr int mostPagesOpenedUnasked = 10;

} // namespace

std::optional<QUrl> VQAppController::browserURLForAddress(const QString& address)
{
    // Parsed as strictly as a URL object would be; only web pages go to the browser, so a
    // dropped "file:" or other line never reaches the desktop's file opener.
    return VQWebAddress::webURL(address);
}

// Gives true once the desktop has taken the address. On false, reason says why in words that fit
// after "did not open:"; on success reason is left untouched, which launchAllNewURLsAction relies
// on to keep the last failure's reason while later pages open. Callers that need no reason may
// pass null.
bool VQAppController::openPage(const QString& address, QString* reason)
{
    const std::optional<QUrl> url = browserURLForAddress(address);
    if (!url) {
        if (reason)
            *reason = tr("not a web address");
        return false;
    }
    // The desktop answers false when it finds no browser to hand the page to.
    if (QDesktopServices::openUrl(*url))
        return true;
    if (reason)
        *reason = tr("no web browser found");
    return false;
}

// Has to run before the methods below that forward to m_actions do anything useful: until it has
// created the object they skip their work, return null or answer true. Within it, m_actions must
// exist before the commands, undo actions and row menu are hung on it.
void VQAppController::setupCommands()
{
    // Binds a member function to this controller, giving the one-argument callable stored under
    // each command name. The sender is passed through unchanged.
    const auto command = [this](void (VQAppController::*method)(QObject*)) {
        return [this, method](QObject* sender) { (this->*method)(sender); };
    };
    // These are callbacks rather than values, so each call reads the selection, filter and list as
    // they are at that moment, not as they were during setup.
    VQMainActions::State state;
    state.selectedRows = [this] { return selectedRows(); };
    state.checking = [this] { return currentlyChecking(); };
    state.filtered = [this] { return isFiltered(); };
    // Counts the table model's rows, hidden ones included, because the filter hides rows in the
    // view only. Without a model the count is 0.
    state.rowCount = [this] { return m_tableModel ? m_tableModel->rowCount() : 0; };
    state.hasList = [this] { return watchersWorker() != nullptr; };
    m_actions = new VQMainActions(window(), m_undoStack, std::move(state), this);
    // The names are lookup keys shared with the menu and row menu lists below, so an entry has to
    // be spelled alike everywhere, including "clearAllHightlights". A new command needs its entry
    // here first.
    m_actions->setCommands({
        {QStringLiteral("newWatcherAction"), command(&VQAppController::newWatcherAction)},
        {QStringLiteral("editWatcherAction"), command(&VQAppController::editWatcherAction)},
        {QStringLiteral("deleteWatcherAction"), command(&VQAppController::deleteWatcherAction)},
        {QStringLiteral("launchURLAction"), command(&VQAppController::launchURLAction)},
        {QStringLiteral("launchAllNewURLsAction"),
         command(&VQAppController::launchAllNewURLsAction)},
        {QStringLiteral("clearAllHightlights"), command(&VQAppController::clearAllHightlights)},
        {QStringLiteral("visitWebSiteAction"), command(&VQAppController::visitWebSiteAction)},
        {QStringLiteral("displayPreferencesAction"),
         command(&VQAppController::displayPreferencesAction)},
        {QStringLiteral("moveUpAction"), command(&VQAppController::moveUpAction)},
        {QStringLiteral("moveDownAction"), command(&VQAppController::moveDownAction)},
        {QStringLiteral("checkSelectedAction"), command(&VQAppController::checkSelectedAction)},
        {QStringLiteral("stopCheckingAction"), command(&VQAppController::stopCheckingAction)},
        {QStringLiteral("aboutAction"), command(&VQAppController::aboutAction)},
        {QStringLiteral("aboutQtAction"), command(&VQAppController::aboutQtAction)},
        {QStringLiteral("importListAction"), command(&VQAppController::importListAction)},
        {QStringLiteral("exportListAction"), command(&VQAppController::exportListAction)},
        {QStringLiteral("checkNowAction"), command(&VQAppController::checkNowAction)},
        {QStringLiteral("showChangesAction"), command(&VQAppController::showChangesAction)},
    });
    // A subset of the table above: checkNowAction and showChangesAction have commands but are not
    // connected to menu items here.
    m_actions->connectMenuItems(
        {QStringLiteral("newWatcherAction"), QStringLiteral("editWatcherAction"),
         QStringLiteral("deleteWatcherAction"), QStringLiteral("launchURLAction"),
         QStringLiteral("launchAllNewURLsAction"), QStringLiteral("clearAllHightlights"),
         QStringLiteral("visitWebSiteAction"), QStringLiteral("displayPreferencesAction"),
         QStringLiteral("moveUpAction"), QStringLiteral("moveDownAction"),
         QStringLiteral("checkSelectedAction"), QStringLiteral("stopCheckingAction"),
         QStringLiteral("aboutAction"), QStringLiteral("aboutQtAction"),
         QStringLiteral("importListAction"), QStringLiteral("exportListAction")});
    if (QAbstractButton* button = clearHighlightsButton())
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { clearAllHightlights(button); });

    setupChanges();

    // A request from the service runs the same path as other additions through serviceAddURL, and
    // the count, refused lines and refusal travel back together in one Addition.
    if (VQApplicationService* bus = service())
        bus->setAddHandler([this](const QString& text) {
            VQApplicationService::Addition addition;
            addition.added = serviceAddURL(text, &addition.refused, &addition.refusal);
            return addition;
        });

    // Undo and Redo name the step they take back or do again.
    m_actions->setupUndoRedo();
    // A check that starts or ends refreshes the undo actions as well as the general validation
    // connected further down.
    connect(this, &VQAppController::currentlyCheckingChanged, m_actions,
            &VQMainActions::updateUndoActions);

    // The row menu offers the commands that act on the selected watchers.
    m_actions->setupRowMenu({QStringLiteral("launchURLAction"), QStringLiteral("showChangesAction"),
                             QStringLiteral("editWatcherAction"),
                             QStringLiteral("checkSelectedAction"),
                             QStringLiteral("deleteWatcherAction")});

    m_actions->validateWhenIdle();
    connect(this, &VQAppController::currentlyCheckingChanged, m_actions,
            &VQMainActions::validateUserInterfaceItems);
}

// Does nothing unless setupCommands has run, since the toolbar belongs to m_actions.
void VQAppController::setupToolbar()
{
    if (m_actions)
        m_actions->setupToolbar();
}

QAction* VQAppController::toolbarItemForItemIdentifier(const QString& identifier,
                                                       bool willBeInserted, QObject* parent)
{
    return m_actions ? m_actions->toolbarItemForItemIdentifier(identifier, willBeInserted, parent)
                     : nullptr;
}

QStringList VQAppController::toolbarDefaultItemIdentifiers()
{
    return VQMainActions::toolbarDefaultItemIdentifiers();
}

QStringList VQAppController::toolbarAllowedItemIdentifiers()
{
    return VQMainActions::toolbarAllowedItemIdentifiers();
}

bool VQAppController::validateToolbarItem(const QString& identifier) const
{
    // Before the commands are set up every item counts as valid; afterwards m_actions decides.
    // validateMenuItem follows the same rule.
    return !m_actions || m_actions->validateToolbarItem(identifier);
}

VQToolbar* VQAppController::toolbar() const
{
    return m_actions ? m_actions->toolbar() : nullptr;
}

void VQAppController::updateUndoActions()
{
    if (m_actions)
        m_actions->updateUndoActions();
}

void VQAppController::validateUserInterfaceItems()
{
    if (m_actions)
        m_actions->validateUserInterfaceItems();
}

// Appends the watcher first, records that as an undo step, then opens the sheet on it. The sheet's
// later changes add no second step, because editWatcher is told the watcher is new.
void VQAppController::newWatcherAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    const VQWatcherPtr added = worker->appendNewWatcher();
    // appendNewWatcher puts the watcher at the end, so its row is the count less one: with 8
    // watchers after the append it is row 7.
    int count = 0;
    {
        const std::lock_guard guard(worker->lock());
        count = worker->watchersCount();
    }
    if (QTableView* table = watcherTableView()) {
        table->clearSelection();
        table->selectRow(count - 1);
    }
    // One step takes the new watcher back, with what the sheet gave it.
    undoStack()->push(
        new VQAddWatchersCommand(listCommandContext(), {{count - 1, added}}, tr("New Watcher")));
    // Comes last, with the list's lock free: editWatcher takes that lock itself, and a std::mutex
    // cannot be taken twice by one thread.
    editWatcher(added, true);
}

// Edits the single watcher that selectedRow names; a negative row means there is none. The lock
// covers only the lookup and is free again before editWatcher takes it.
void VQAppController::editWatcherAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    const qint32 row = selectedRow();
    if (!worker || row < 0)
        return;
    VQWatcherPtr watcher;
    {
        const std::lock_guard guard(worker->lock());
        watcher = worker->watcherAtIndex(row);
    }
    if (watcher)
        editWatcher(watcher, false);
}

// Remembers the fields, hands the sheet a way to lock them, and compares before and after once the
// sheet reports an edit. The method itself does not deal with the result: everything after the
// edit happens in didEdit.
void VQAppController::editWatcher(const VQWatcherPtr& watcher, bool isNew)
{
    // Copied before the sheet can write anything. This is the state Undo returns to, so it must
    // not be read later.
    VQEditWatcherCommand::Fields before;
    if (VQWatchersWorker* worker = watchersWorker()) {
        const std::lock_guard guard(worker->lock());
        before = {watcher->url(), watcher->title(), watcher->settings()};
    }
    // The list may be gone (termination) before the sheet is; then nothing else runs.
    auto lockFields = [this] {
        // Looks the list up again at each call instead of keeping a pointer from setup. With no
        // list the returned lock owns no mutex, so releasing it does nothing.
        VQWatchersWorker* list = watchersWorker();
        return list ? std::unique_lock<std::mutex>(list->lock()) : std::unique_lock<std::mutex>();
    };
    // Turns null when the controller is destroyed, so didEdit finds no worker and returns instead
    // of using a dead object.
    QPointer<VQAppController> self(this);
    // Captures the watcher and the old fields by value, because editWatcher may have returned long
    // before this runs.
    auto didEdit = [self, watcher, before, isNew] {
        VQWatchersWorker* worker = self ? self->watchersWorker() : nullptr;
        if (!worker)
            return;
        VQEditWatcherCommand::Fields after;
        {
            // A short scope of its own: the lock is given back before the change is announced and
            // before a command is pushed.
            const std::lock_guard guard(worker->lock());
            after = {watcher->url(), watcher->title(), watcher->settings()};
        }
        // The sheet wrote the fields under the list's lock.
        worker->announceChanged(watcher);
        // A new watcher already has its undo step from newWatcherAction. For an existing one, a
        // step is pushed only when the address, title or settings differ, so accepting the sheet
        // unchanged leaves no empty Undo entry.
        if (isNew) {
            // The new watcher's page is checked (and named) at once.
            self->checkWatchers({watcher});
        } else if (after != before) {
            self->undoStack()->push(
                new VQEditWatcherCommand(self->listCommandContext(), watcher, before, after));
        }
    };
    VQEditWatcherController::sharedInstance()->showEditWatcherPanel(window(), watcher, lockFields,
                                                                    didEdit);
}

// Removes nothing directly: QUndoStack::push calls the command's redo at once, and that does the
// removal. With no list or no selection no step is recorded.
void VQAppController::deleteWatcherAction(QObject*)
{
    const QList<VQWatcherPtr> watchers = selectedWatchers();
    if (!watchersWorker() || watchers.isEmpty())
        return;
    undoStack()->push(new VQRemoveWatchersCommand(listCommandContext(), watchers));
}

// Row 0 has nothing above it. With a filter on, the move is refused because the list neighbour may
// be hidden, and one step in the list would not be one step on screen.
void VQAppController::moveUpAction(QObject*)
{
    const qint32 row = selectedRow();
    if (row <= 0 || row >= numberOfRowsInTableView() || isFiltered())
        return;
    // The target is the row to land before: row 3 goes before row 2 and becomes row 2.
    moveSelectedWatcher(row, row - 1, tr("Move Up"));
}

// The last row cannot move: with 4 rows, row 3 fails the test since 3 + 1 is not below 4. Row 1
// passes and is dropped before row 3, which makes it row 2.
void VQAppController::moveDownAction(QObject*)
{
    const qint32 row = selectedRow();
    if (row < 0 || row + 1 >= numberOfRowsInTableView() || isFiltered())
        return;
    // Dropped before the row after the next one, it lands one row lower.
    moveSelectedWatcher(row, row + 2, tr("Move Down"));
}

// The to value is a drop position, the row before which the watcher goes, counted while it still
// stands at from. That is the same convention tableViewAcceptDrop uses, so both can share
// VQMoveWatcherCommand.
void VQAppController::moveSelectedWatcher(qint32 from, qint32 to, const QString& text)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    // The command gets the watcher along with its row. A row that no longer holds a watcher gives
    // null, and then no step is pushed.
    VQWatcherPtr watcher;
    {
        const std::lock_guard guard(worker->lock());
        watcher = worker->watcherAtIndex(from);
    }
    if (watcher)
        undoStack()->push(new VQMoveWatcherCommand(listCommandContext(), watcher, from, to, text));
}

// The link between undo commands and this controller: list finds the worker, and didChange brings
// the selection in line after a command has done its work. Every command pushed here gets one.
VQWatcherListCommand::Context VQAppController::listCommandContext()
{
    // Commands stay on the undo stack for later use, so they hold a guarded pointer. Once the
    // controller is gone, list gives null and didChange returns early.
    QPointer<VQAppController> self(this);
    VQWatcherListCommand::Context context;
    context.list = [self] { return self ? self->watchersWorker() : nullptr; };
    // A selectedRow of 0 or more takes precedence over the selected watchers; a negative one means
    // the watchers in selected are to be selected instead.
    context.didChange = [self](const VQWatcherListCommand::Done& done) {
        if (!self)
            return;
        // The table follows the list by itself; the selection, badge and saved file follow
        // the change here.
        if (done.selectedRow >= 0)
            self->selectRow(done.selectedRow);
        else
            self->selectWatchers(done.selected);
        if (done.removed)
            self->forgetChangesOfRemovedWatchers();
    };
    return context;
}

void VQAppController::checkSelectedAction(QObject*)
{
    checkWatchers(selectedWatchers());
}

// The common end of additions through the service, a drop and an import. The watchers must already
// be in the list, each paired with its row; this records them as one undo step named by actionName
// and then checks them. An empty list leaves neither a step nor a check.
void VQAppController::watchersWereAdded(const VQWatcherListCommand::Placed& added,
                                        const QString& actionName)
{
    if (added.isEmpty())
        return;
    QList<VQWatcherPtr> watchers;
    for (const auto& entry : added)
        watchers.append(entry.second);
    undoStack()->push(new VQAddWatchersCommand(listCommandContext(), added, actionName));
    checkWatchers(watchers);
}

// Opens the page first and marks the watcher seen afterwards, and only if the desktop took the
// address. Address and title are copied under the lock so that it is not held while the browser is
// being started.
void VQAppController::launchURLAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    const qint32 row = selectedRow();
    if (!worker || row < 0)
        return;
    VQWatcherPtr watcher;
    QString address;
    QString name;
    {
        const std::lock_guard guard(worker->lock());
        watcher = worker->watcherAtIndex(row);
        if (!watcher)
            return;
        address = watcher->url();
        // The name is only for the failure message; an untitled watcher is named by its address.
        name = watcher->title().isEmpty() ? address : watcher->title();
    }
    // A page that did not open stays updated: the user has not seen it.
    QString reason;
    if (!openPage(address, &reason)) {
        showStatus(tr("%1 did not open: %2").arg(VQDisplayText::elided(name, 80), reason));
        return;
    }
    // The status is read anew after the page has opened. A watcher that is already seen is left
    // alone, so reopening it causes no change and no saving.
    bool updated = false;
    {
        const std::lock_guard guard(worker->lock());
        updated = watcher->status() != VQWatcher::StatusSeen;
    }
    // The table, the badge and the saving follow the list.
    if (updated)
        worker->changeWatcher(watcher,
                              [](VQWatcher& seen) { seen.setStatus(VQWatcher::StatusSeen); });
}

// Works in two passes: the first counts the updated watchers to decide whether to ask, the second
// opens them in list order. The count is only for the question; the second pass looks at each
// status again, so it opens what is updated by then.
void VQAppController::launchAllNewURLsAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    // The question comes only above the limit: 10 updated pages open straight away, 11 ask first.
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
    // The confirmation runs its own event loop, during which the list may go away, so the earlier
    // pointer is not used again.
    worker = watchersWorker();
    if (!worker)
        return;
    int notOpened = 0;
    // Holds the reason of the last page that failed; the message gives that one reason along with
    // the number of failures.
    QString reason;
    // No end is fixed here because the list can change length between passes: the count is read
    // again under the lock each time. The lock is free while a page opens and while the status
    // changes.
    for (qint32 i = 0;; ++i) {
        VQWatcherPtr watcher;
        QString address;
        {
            const std::lock_guard guard(worker->lock());
            if (i >= worker->watchersCount())
                break;
            watcher = worker->watcherAtIndex(i);
            // An empty slot or a seen watcher is passed over. Leaving the inner scope releases the
            // lock on this path too.
            if (!watcher || watcher->status() == VQWatcher::StatusSeen)
                continue;
            address = watcher->url();
        }
        // Only the pages the desktop took are seen.
        if (!openPage(address, &reason)) {
            // A failure does not end the loop. The watcher keeps its updated status, so the
            // command can be tried again for just those pages.
            ++notOpened;
            continue;
        }
        worker->changeWatcher(watcher,
                              [](VQWatcher& seen) { seen.setStatus(VQWatcher::StatusSeen); });
    }
    if (notOpened > 0)
        showStatus(tr("%n pages did not open: %1", nullptr, notOpened).arg(reason));
}

// Marks the updated watchers seen without opening them.
void VQAppController::clearAllHightlights(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    // Gathers the watchers under the lock and changes them after it is released, since
    // changeWatcher is called with the lock free throughout. Keeping watchers rather than row
    // numbers means a row that shifts in between does not matter.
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

void VQAppController::visitWebSiteAction(QObject*)
{
    QString reason;
    if (!openPage(productWebSite, &reason))
        showStatus(tr("%1 did not open: %2").arg(productWebSite, reason));
}

void VQAppController::displayPreferencesAction(QObject*)
{
    // Texts kept before a change of the mechanism were reduced the old way: each watcher notes
    // that, so that its next check takes the new text as its base rather than as a change.
    QPointer<VQAppController> self(this);
    // The first callback sets the checking timer again; the second receives the former preference
    // value, which each watcher needs to know how its kept text was made.
    VQPreferencesPanel::sharedInstance()->showPreferencesPanel(
        window(), [this] { scheduleCheckingTimer(); },
        [self](int oldPreference) {
            VQWatchersWorker* worker = self ? self->watchersWorker() : nullptr;
            if (!worker)
                return;
            {
                // All watchers are noted under one hold of the lock, and saving is scheduled only
                // after it is released.
                const std::lock_guard guard(worker->lock());
                for (qint32 i = 0; i < worker->watchersCount(); ++i)
                    if (const VQWatcherPtr watcher = worker->watcherAtIndex(i))
                        watcher->noteContentBasis(oldPreference);
            }
            self->scheduleSave();
        });
}

bool VQAppController::validateMenuItem(const QAction* item) const
{
    return !m_actions || m_actions->validateMenuItem(item);
}

QMenu* VQAppController::applicationDockMenu() const
{
    return nullptr;
}

// Returns how many watchers were added, and fills the two optional results for the caller. The
// user sees the same outcome in the status line, and the addition can be undone like any other.
int VQAppController::serviceAddURL(const QString& text, VQAddressLines::Refused* refused,
                                   QString* refusal)
{
    // Both results are emptied before the first return, so a caller gets no stale text when there
    // is no list.
    if (refused)
        *refused = {};
    if (refusal)
        refusal->clear();
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return 0;
    const VQAddResult result = worker->addWatchersAtTop(text);
    VQWatcherListCommand::Placed added;
    // The added watchers take consecutive rows from result.first: with first 0 and three watchers,
    // rows 0, 1 and 2.
    for (int i = 0; i < result.count(); ++i)
        added.append({result.first + i, result.added.at(i)});
    // A refusal takes the status line; only without one are the refused lines reported.
    if (!result.refusal.isEmpty())
        showStatus(result.refusal);
    else
        showRefusedLines(result.refused);
    watchersWereAdded(added, tr("Add Watchers"));
    if (refused)
        *refused = result.refused;
    if (refusal)
        *refusal = result.refusal;
    return int(added.size());
}

// Blocks until the user answers. Only the Open button gives true; Cancel, Escape or closing the
// box gives false.
bool VQAppController::confirmOpeningPages(int count)
{
    QMessageBox box(QMessageBox::Question, tr("Open %1 pages?").arg(count),
                    tr("Open %1 pages?").arg(count), QMessageBox::NoButton, window());
    box.setInformativeText(
        tr("Each updated page opens in your web browser, one after another, in list order."));
    QPushButton* open = box.addButton(tr("Open %1 Pages").arg(count), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(open);
    box.setObjectName(QStringLiteral("openPagesConfirmation"));
    box.exec();
    // Compared with the button itself, because exec's return value is not a dependable answer once
    // a box has custom buttons.
    return box.clickedButton() == open;
}

void VQAppController::aboutAction(QObject*)
{
    QMessageBox box(QMessageBox::NoIcon, tr("About Vantquill"), QString(), QMessageBox::Ok,
                    window());
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.setTextFormat(Qt::PlainText);
    box.setText(tr("Vantquill %1").arg(QString::fromLatin1(VQApplicationIdentity::version)));
    box.setInformativeText(
        tr("Watches web pages and tells you which of them have changed.") + QStringLiteral("\n\n") +
        tr("Licence: %1")
            .arg(tr("GNU General Public License, version 3 or later (GPL-3.0-or-later)")) +
        QStringLiteral("\n") +
        tr("KXFramework %1, under the GNU Lesser General Public License, version 2.1 or later "
           "(LGPL-2.1-or-later)")
            .arg(QString::fromLatin1(VQ_KXFRAMEWORK_VERSION)));
    box.exec();
}

void VQAppController::aboutQtAction(QObject*)
{
    QMessageBox::aboutQt(window(), tr("About Qt"));
}

void VQAppController::showRowMenu(const QPoint& position)
{
    if (m_actions)
        m_actions->showRowMenu(watcherTableView(), position);
}

void VQAppController::showRefusedLines(const VQAddressLines::Refused& refused)
{
    // With nothing refused the status line keeps whatever it shows.
    if (refused.total() <= 0)
        return;
    // Until the status timer's next text, or the next check's.
    showStatus(VQAddressLines::refusalsText(refused));
}

// Acts on the selected row, so a double click with nothing selected does nothing. The preference
// chooses: 0 opens the page, 1 edits the watcher, and other values do nothing.
void VQAppController::doubleClickOnTable(QObject* sender)
{
    if (selectedRow() < 0)
        return;
    switch (VQPreferences::getDoubleClickOnTablePref()) {
    case 0:
        launchURLAction(sender);
        break;
    case 1:
        editWatcherAction(sender);
        break;
    default:
        break;
    }
}

// Handles two kinds of drop: a row of this table is moved, and other data is read as text with
// addresses to add. The answer is true in every case, even when nothing was moved or added.
bool VQAppController::tableViewAcceptDrop(const class QMimeData* data, int row, int)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker || !data)
        return true;
    if (VQWatcherTableModel::isOwnRowDrag(data)) {
        // The row list is text with numbers joined by "-", and only the first number is used:
        // "2-4" moves row 2. Text that does not start with a number leaves ok false, and nothing
        // moves.
        const QString rows = QString::fromUtf8(data->data(VQWatcherTableModel::RowListType));
        bool ok = false;
        const int from = rows.split(QLatin1Char('-')).value(0).toInt(&ok);
        VQWatcherPtr moved;
        if (ok) {
            const std::lock_guard guard(worker->lock());
            // The row is the one to drop before, so it may equal the count, which means the end.
            // With 5 watchers and row 2 dragged, targets 2 and 3 change nothing, 4 makes it row 3
            // and 5 makes it the last. A negative target is refused.
            const int count = worker->watchersCount();
            // Dropped before itself or before the next row, it stays where it is.
            if (from >= 0 && from < count && row >= 0 && row <= count && from != row &&
                from + 1 != row)
                moved = worker->watcherAtIndex(from);
        }
        // The push happens after the lock is released. When there is nothing to move, no undo step
        // appears and the table is just read again.
        if (moved)
            undoStack()->push(new VQMoveWatcherCommand(listCommandContext(), moved, from, row,
                                                       tr("Move Watcher")));
        else
            reloadData();
        return true;
    }
    const VQAddResult result = worker->addWatchersFromText(data->text(), row);
    VQWatcherListCommand::Placed added;
    for (int i = 0; i < result.count(); ++i)
        added.append({result.first + i, result.added.at(i)});
    if (!result.refusal.isEmpty())
        showStatus(result.refusal);
    else
        showRefusedLines(result.refused);
    watchersWereAdded(added, tr("Add Dropped Watchers"));
    return true;
}
