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

#include "engine/VQApplicationIdentity.h"

#include "engine/VQWebAddress.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QUrl>

namespace {

const QString productWebSite = QStringLiteral("https://www.quillmark.org/vantquill/");

// Menu item tags of the main interface file.
constexpr int TagEditOrDelete = 6002;
constexpr int TagLaunchURL = 6003;
constexpr int TagDeleteOrEdit = 6004;
constexpr int TagCheckNow = 6010;
constexpr int TagShowChanges = 6011;

// Open Updated Pages asks first when it would open more pages than this.
constexpr int mostPagesOpenedUnasked = 10;

} // namespace

std::optional<QUrl> VQAppController::browserURLForAddress(const QString& address)
{
    // Parsed as strictly as a URL object would be; only web pages go to the browser, so a
    // dropped "file:" or other line never reaches the desktop's file opener.
    return VQWebAddress::webURL(address);
}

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

void VQAppController::setupCommands()
{
    const auto connectAction = [this](const char* name,
                                      void (VQAppController::*command)(QObject*)) {
        if (QAction* item = action(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this,
                    [this, item, command] { (this->*command)(item); });
    };
    connectAction("newWatcherAction", &VQAppController::newWatcherAction);
    connectAction("editWatcherAction", &VQAppController::editWatcherAction);
    connectAction("deleteWatcherAction", &VQAppController::deleteWatcherAction);
    connectAction("launchURLAction", &VQAppController::launchURLAction);
    connectAction("launchAllNewURLsAction", &VQAppController::launchAllNewURLsAction);
    connectAction("clearAllHightlights", &VQAppController::clearAllHightlights);
    connectAction("visitWebSiteAction", &VQAppController::visitWebSiteAction);
    connectAction("displayPreferencesAction", &VQAppController::displayPreferencesAction);
    connectAction("moveUpAction", &VQAppController::moveUpAction);
    connectAction("moveDownAction", &VQAppController::moveDownAction);
    connectAction("checkSelectedAction", &VQAppController::checkSelectedAction);
    connectAction("stopCheckingAction", &VQAppController::stopCheckingAction);
    connectAction("aboutAction", &VQAppController::aboutAction);
    connectAction("aboutQtAction", &VQAppController::aboutQtAction);
    connectAction("importListAction", &VQAppController::importListAction);
    connectAction("exportListAction", &VQAppController::exportListAction);
    if (QAbstractButton* button = clearHighlightsButton())
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { clearAllHightlights(button); });

    setupChanges();

    if (VQApplicationService* bus = service())
        bus->setAddHandler([this](const QString& text) {
            VQApplicationService::Addition addition;
            addition.added = serviceAddURL(text, &addition.refused, &addition.refusal);
            return addition;
        });

    // Undo and Redo name the step they take back or do again.
    if (QMainWindow* main = window()) {
        if (auto* editMenu = main->findChild<QMenu*>(QStringLiteral("editMenu"))) {
            // Our own actions rather than the stack's, whose enabling follows the stack alone:
            // undoing a delete or an edit during a check would do what the check forbids.
            QAction* undo = new QAction(main);
            undo->setObjectName(QStringLiteral("undoAction"));
            undo->setShortcuts(QKeySequence::Undo);
            connect(undo, &QAction::triggered, this, [this] {
                if (!currentlyChecking())
                    m_undoStack->undo();
            });
            QAction* redo = new QAction(main);
            redo->setObjectName(QStringLiteral("redoAction"));
            redo->setShortcuts(QKeySequence::Redo);
            connect(redo, &QAction::triggered, this, [this] {
                if (!currentlyChecking())
                    m_undoStack->redo();
            });
            connect(m_undoStack, &QUndoStack::indexChanged, this,
                    &VQAppController::updateUndoActions);
            connect(m_undoStack, &QUndoStack::cleanChanged, this,
                    &VQAppController::updateUndoActions);
            connect(this, &VQAppController::currentlyCheckingChanged, this,
                    &VQAppController::updateUndoActions);
            editMenu->addAction(undo);
            editMenu->addAction(redo);
            updateUndoActions();
        }
    }

    // The row menu offers the commands that act on the selected watchers.
    m_rowMenu = new QMenu(window());
    m_rowMenu->setObjectName(QStringLiteral("watcherRowMenu"));
    for (const char* name : {"launchURLAction", "showChangesAction", "editWatcherAction",
                             "checkSelectedAction", "deleteWatcherAction"})
        if (QAction* item = action(QString::fromLatin1(name)))
            m_rowMenu->addAction(item);

    // Menu items and toolbar items are validated whenever the event loop goes idle, as the
    // platform's menus do, so they follow the selection and the check state.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &VQAppController::validateUserInterfaceItems);
    connect(this, &VQAppController::currentlyCheckingChanged, this,
            &VQAppController::validateUserInterfaceItems);
}

void VQAppController::updateUndoActions()
{
    const bool checking = currentlyChecking();
    if (QAction* undo = action(QStringLiteral("undoAction"))) {
        const QString step = m_undoStack->undoText();
        undo->setText(step.isEmpty() ? tr("&Undo") : tr("&Undo") + QLatin1Char(' ') + step);
        undo->setEnabled(m_undoStack->canUndo() && !checking);
    }
    if (QAction* redo = action(QStringLiteral("redoAction"))) {
        const QString step = m_undoStack->redoText();
        redo->setText(step.isEmpty() ? tr("&Redo") : tr("&Redo") + QLatin1Char(' ') + step);
        redo->setEnabled(m_undoStack->canRedo() && !checking);
    }
}

void VQAppController::validateUserInterfaceItems()
{
    QMainWindow* main = window();
    if (!main)
        return;
    for (QAction* item : main->findChildren<QAction*>()) {
        if (item->property("tag").isValid())
            item->setEnabled(validateMenuItem(item));
    }
    updateUndoActions();
    // The commands without a tag that need a selection, a row to move to or a running check.
    const QList<int> rows = selectedRows();
    const int count = m_tableModel ? m_tableModel->rowCount() : 0;
    const auto enable = [this](const char* name, bool enabled) {
        if (QAction* item = action(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    };
    // The rows next to a selected one may be hidden by the filter: no moving then.
    const bool movable = !rows.isEmpty() && !isFiltered();
    enable("moveUpAction", movable && rows.first() > 0);
    enable("moveDownAction", movable && rows.first() + 1 < count);
    enable("checkSelectedAction", !rows.isEmpty() && watchersWorker());
    enable("stopCheckingAction", currentlyChecking());
    if (auto* bar = main->findChild<VQToolbar*>())
        bar->validateVisibleItems();
}

void VQAppController::newWatcherAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    int count = 0;
    VQWatcherPtr added;
    {
        const std::lock_guard guard(worker->lock());
        worker->createNewWatcher();
        count = worker->watchersCount();
        added = worker->watcherAtIndex(count - 1);
    }
    reloadData();
    if (QTableView* table = watcherTableView()) {
        table->clearSelection();
        table->selectRow(count - 1);
    }
    scheduleSave();
    // One step takes the new watcher back, with what the sheet gave it.
    undoStack()->push(
        new VQAddWatchersCommand(listCommandContext(), {{count - 1, added}}, tr("New Watcher")));
    editWatcher(added, true);
}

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

void VQAppController::editWatcher(const VQWatcherPtr& watcher, bool isNew)
{
    VQEditWatcherCommand::Fields before;
    if (VQWatchersWorker* worker = watchersWorker()) {
        const std::lock_guard guard(worker->lock());
        before = {watcher->url(), watcher->title(), watcher->settings()};
    }
    // The list may be gone (termination) before the sheet is; then nothing else runs.
    auto lockFields = [this] {
        VQWatchersWorker* list = watchersWorker();
        return list ? std::unique_lock<std::mutex>(list->lock()) : std::unique_lock<std::mutex>();
    };
    QPointer<VQAppController> self(this);
    auto didEdit = [self, watcher, before, isNew] {
        VQWatchersWorker* worker = self ? self->watchersWorker() : nullptr;
        if (!worker)
            return;
        VQEditWatcherCommand::Fields after;
        {
            const std::lock_guard guard(worker->lock());
            after = {watcher->url(), watcher->title(), watcher->settings()};
        }
        self->reloadData();
        self->scheduleSave();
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

void VQAppController::deleteWatcherAction(QObject*)
{
    const QList<VQWatcherPtr> watchers = selectedWatchers();
    if (!watchersWorker() || watchers.isEmpty())
        return;
    undoStack()->push(new VQRemoveWatchersCommand(listCommandContext(), watchers));
}

void VQAppController::moveUpAction(QObject*)
{
    const qint32 row = selectedRow();
    if (row <= 0 || row >= numberOfRowsInTableView() || isFiltered())
        return;
    moveSelectedWatcher(row, row - 1, tr("Move Up"));
}

void VQAppController::moveDownAction(QObject*)
{
    const qint32 row = selectedRow();
    if (row < 0 || row + 1 >= numberOfRowsInTableView() || isFiltered())
        return;
    // Dropped before the row after the next one, it lands one row lower.
    moveSelectedWatcher(row, row + 2, tr("Move Down"));
}

void VQAppController::moveSelectedWatcher(qint32 from, qint32 to, const QString& text)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    VQWatcherPtr watcher;
    {
        const std::lock_guard guard(worker->lock());
        watcher = worker->watcherAtIndex(from);
    }
    if (watcher)
        undoStack()->push(new VQMoveWatcherCommand(listCommandContext(), watcher, from, to, text));
}

VQWatcherListCommand::Context VQAppController::listCommandContext()
{
    QPointer<VQAppController> self(this);
    VQWatcherListCommand::Context context;
    context.list = [self] { return self ? self->watchersWorker() : nullptr; };
    context.didChange = [self](const VQWatcherListCommand::Done& done) {
        if (!self)
            return;
        // The table, badge and saved file follow the change.
        self->reloadData();
        if (done.selectedRow >= 0)
            self->selectRow(done.selectedRow);
        else
            self->selectWatchers(done.selected);
        self->updateDockStatus();
        self->scheduleSave();
        if (done.removed)
            self->forgetChangesOfRemovedWatchers();
    };
    return context;
}

void VQAppController::checkSelectedAction(QObject*)
{
    checkWatchers(selectedWatchers());
}

void VQAppController::watchersWereAdded(const VQWatcherListCommand::Placed& added,
                                        const QString& actionName)
{
    if (added.isEmpty())
        return;
    QList<VQWatcherPtr> watchers;
    for (const auto& entry : added)
        watchers.append(entry.second);
    reloadData();
    scheduleSave();
    undoStack()->push(new VQAddWatchersCommand(listCommandContext(), added, actionName));
    checkWatchers(watchers);
}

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
        name = watcher->title().isEmpty() ? address : watcher->title();
    }
    // A page that did not open stays updated: the user has not seen it.
    QString reason;
    if (!openPage(address, &reason)) {
        showStatus(tr("%1 did not open: %2").arg(VQDisplayText::elided(name, 80), reason));
        return;
    }
    bool changed = false;
    {
        const std::lock_guard guard(worker->lock());
        changed = watcher->status() != VQWatcher::StatusSeen;
        watcher->setStatus(VQWatcher::StatusSeen);
    }
    updateDockStatus();
    reloadData();
    if (changed)
        scheduleSave();
}

void VQAppController::launchAllNewURLsAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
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
    worker = watchersWorker();
    if (!worker)
        return;
    bool changed = false;
    int notOpened = 0;
    QString reason;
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
        const std::lock_guard guard(worker->lock());
        watcher->setStatus(VQWatcher::StatusSeen);
        changed = true;
    }
    updateDockStatus();
    reloadData();
    if (changed)
        scheduleSave();
    if (notOpened > 0)
        showStatus(tr("%n pages did not open: %1", nullptr, notOpened).arg(reason));
}

void VQAppController::clearAllHightlights(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    bool changed = false;
    {
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i) {
            const VQWatcherPtr watcher = worker->watcherAtIndex(i);
            if (watcher && watcher->status() != VQWatcher::StatusSeen) {
                watcher->setStatus(VQWatcher::StatusSeen);
                changed = true;
            }
        }
    }
    reloadData();
    updateDockStatus();
    if (changed)
        scheduleSave();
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
    VQPreferencesPanel::sharedInstance()->showPreferencesPanel(
        window(), [this] { scheduleCheckingTimer(); },
        [self](int oldPreference) {
            VQWatchersWorker* worker = self ? self->watchersWorker() : nullptr;
            if (!worker)
                return;
            {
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
    if (!item)
        return true;
    const bool rowSelected = selectedRow() >= 0;
    const bool checking = currentlyChecking();
    switch (item->property("tag").toInt()) {
    case TagEditOrDelete:
    case TagDeleteOrEdit:
        return rowSelected && !checking;
    case TagLaunchURL:
    case TagShowChanges:
        return rowSelected;
    case TagCheckNow:
        return !checking;
    default:
        return true;
    }
}

QMenu* VQAppController::applicationDockMenu() const
{
    return nullptr;
}

int VQAppController::serviceAddURL(const QString& text, VQAddressLines::Refused* refused,
                                   QString* refusal)
{
    if (refused)
        *refused = {};
    if (refusal)
        refusal->clear();
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return 0;
    const VQAddResult result = worker->addWatchersAtTop(text);
    VQWatcherListCommand::Placed added;
    for (int i = 0; i < result.count(); ++i)
        added.append({result.first + i, result.added.at(i)});
    if (!result.refusal.isEmpty())
        showStatus(result.refusal);
    else
        showRefusedLines(result.refused);
    reloadData();
    watchersWereAdded(added, tr("Add Watchers"));
    if (refused)
        *refused = result.refused;
    if (refusal)
        *refusal = result.refusal;
    return int(added.size());
}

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
    QTableView* table = watcherTableView();
    if (!table || !m_rowMenu)
        return;
    // A click outside the selection selects the row under the pointer first.
    const QModelIndex index = table->indexAt(position);
    if (index.isValid() && !table->selectionModel()->isRowSelected(index.row(), {}))
        table->selectRow(index.row());
    if (!index.isValid() && selectedRows().isEmpty())
        return;
    validateUserInterfaceItems();
    m_rowMenu->popup(table->viewport()->mapToGlobal(position));
}

void VQAppController::showRefusedLines(const VQAddressLines::Refused& refused)
{
    if (refused.total() <= 0)
        return;
    // Until the status timer's next text, or the next check's.
    showStatus(VQAddressLines::refusalsText(refused));
}
