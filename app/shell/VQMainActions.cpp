// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQMainActions.h"

#include "platform/Bundle.h"
#include "shell/VQToolbar.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QUndoStack>

#include <optional>

namespace {

// The texts keep the context they were translated in.
QString translated(const char* text)
{
    // Looked up at call time. The toolbar table marks its labels with QT_TRANSLATE_NOOP under this
    // same context; another context here would miss their translations.
    return QCoreApplication::translate("VQAppController", text);
}

// Menu item tags of the main interface file.
constexpr int TagEditOrDelete = 6002;
constexpr int TagLaunchURL = 6003;
constexpr int TagDeleteOrEdit = 6004;
constexpr int TagCheckNow = 6010;
constexpr int TagShowChanges = 6011;

// One row of the table in toolbarItemForItemIdentifier. The texts stay untranslated here and are
// translated each time an item is made.
struct ToolbarItem
{
    // A reference, not a copy, so it has to name a string that outlives the static table, as the
    // class's static identifiers do.
    const QString& identifier;
    const char* label;
    const char* toolTip;
    const char* image;
    // The object name of the menu item whose command the toolbar item runs.
    const char* command;
};

QIcon toolbarImage(const QString& name)
{
    const std::optional<QString> path =
        platform::Bundle(QStringLiteral(":/vantquill/images")).pathForImageResource(name);
    // An image that is not found gives an empty icon, so the item is still made, with its text.
    return path ? QIcon(*path) : QIcon();
}

} // namespace

// Only stores its arguments; the setup calls do the connecting. The functions in state are called
// without a test, and an empty std::function throws, so each has to be set before a method that
// reads it runs. setCommands comes before connectMenuItems and setupToolbar, because both copy the
// commands out as they connect.
VQMainActions::VQMainActions(QMainWindow* window, QUndoStack* undoStack, State state,
                             QObject* parent)
    : QObject(parent), m_window(window), m_undoStack(undoStack), m_state(std::move(state))
{}

QAction* VQMainActions::action(const QString& objectName) const
{
    // findChild looks through the whole tree below the window, so an item is found in whatever
    // menu it sits, provided its object name is unique there.
    return m_window ? m_window->findChild<QAction*>(objectName) : nullptr;
}

void VQMainActions::setCommands(QHash<QString, Command> commands)
{
    // Replaces the whole table. Items connected earlier keep the command they copied then.
    m_commands = std::move(commands);
}

void VQMainActions::connectMenuItems(const QStringList& names)
{
    for (const QString& name : names) {
        // A name without a command gives an empty function, and the test below then leaves the
        // item unconnected instead of letting a click throw.
        const Command command = m_commands.value(name);
        QAction* item = action(name);
        if (item && command)
            connect(item, &QAction::triggered, this, [item, command] { command(item); });
    }
}

void VQMainActions::setupUndoRedo()
{
    if (!m_window)
        return;
    // Without an Edit menu neither action is made, and updateUndoActions later finds nothing to
    // update.
    auto* editMenu = m_window->findChild<QMenu*>(QStringLiteral("editMenu"));
    if (!editMenu)
        return;
    // Our own actions rather than the stack's, whose enabling follows the stack alone:
    // undoing a delete or an edit during a check would do what the check forbids.
    QAction* undo = new QAction(m_window);
    // updateUndoActions finds the action again by this name.
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcuts(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, [this] {
        // Tested again at the moment of the click or shortcut: the enabled state is only refreshed
        // on stack changes and when validation runs, so a check may have started since.
        if (m_undoStack && !m_state.checking())
            m_undoStack->undo();
    });
    QAction* redo = new QAction(m_window);
    redo->setObjectName(QStringLiteral("redoAction"));
    redo->setShortcuts(QKeySequence::Redo);
    connect(redo, &QAction::triggered, this, [this] {
        if (m_undoStack && !m_state.checking())
            m_undoStack->redo();
    });
    // Pushing, undoing and redoing move the index, so the step names in the menu follow the stack.
    connect(m_undoStack, &QUndoStack::indexChanged, this, &VQMainActions::updateUndoActions);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &VQMainActions::updateUndoActions);
    editMenu->addAction(undo);
    editMenu->addAction(redo);
    // The new actions have no text until this first call gives them one.
    updateUndoActions();
}

void VQMainActions::setupRowMenu(const QStringList& names)
{
    // The menu holds the same QAction objects as the menu bar, so texts, enabling and commands are
    // shared. Adding an action does not pass its ownership; the menu itself belongs to the window.
    m_rowMenu = new QMenu(m_window);
    m_rowMenu->setObjectName(QStringLiteral("watcherRowMenu"));
    for (const QString& name : names)
        if (QAction* item = action(name))
            m_rowMenu->addAction(item);
}

void VQMainActions::showRowMenu(QTableView* table, const QPoint& position)
{
    if (!table || !m_rowMenu)
        return;
    // A click outside the selection selects the row under the pointer first.
    const QModelIndex index = table->indexAt(position);
    // A click on a row already selected keeps the whole selection, so that a command can still
    // apply to several rows.
    if (index.isValid() && !table->selectionModel()->isRowSelected(index.row(), {}))
        table->selectRow(index.row());
    // A click on the empty area shows the menu only when some selected row is in sight for the
    // commands to work on.
    if (!index.isValid() && m_state.selectedRows().isEmpty())
        return;
    // The selection may have changed just above, after the last idle validation, so the items are
    // brought up to date before they are seen.
    validateUserInterfaceItems();
    m_rowMenu->popup(table->viewport()->mapToGlobal(position));
}

void VQMainActions::validateWhenIdle()
{
    // The signal comes each time this thread's event loop is about to wait, so the validation runs
    // very often and has to stay cheap. There is no dispatcher before the application object
    // exists, and then nothing is connected.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &VQMainActions::validateUserInterfaceItems);
}

void VQMainActions::updateUndoActions()
{
    // The stack clears itself as it goes, after the window when the application ends.
    if (!m_window || !m_undoStack)
        return;
    const bool checking = m_state.checking();
    if (QAction* undo = action(QStringLiteral("undoAction"))) {
        // Empty when there is no step to undo or the step has no text. A step named "Move" gives
        // "&Undo Move", an empty one plain "&Undo".
        const QString step = m_undoStack->undoText();
        undo->setText(step.isEmpty() ? QCoreApplication::translate("VQAppController", "&Undo")
                                     : QCoreApplication::translate("VQAppController", "&Undo") +
                                           QLatin1Char(' ') + step);
        undo->setEnabled(m_undoStack->canUndo() && !checking);
    }
    if (QAction* redo = action(QStringLiteral("redoAction"))) {
        const QString step = m_undoStack->redoText();
        redo->setText(step.isEmpty() ? QCoreApplication::translate("VQAppController", "&Redo")
                                     : QCoreApplication::translate("VQAppController", "&Redo") +
                                           QLatin1Char(' ') + step);
        redo->setEnabled(m_undoStack->canRedo() && !checking);
    }
}

void VQMainActions::validateUserInterfaceItems()
{
    if (!m_window)
        return;
    for (QAction* item : m_window->findChildren<QAction*>()) {
        // Untagged actions are left alone: validateMenuItem answers true for them, which would
        // enable Undo, the move items and others whatever their own state.
        if (item->property("tag").isValid())
            item->setEnabled(validateMenuItem(item));
    }
    updateUndoActions();
    // The commands without a tag that need a selection, a row to move to or a running check.
    const QList<int> rows = m_state.selectedRows();
    const int count = m_state.rowCount();
    // Names the window has no item for are skipped, so the interface file may leave some of them
    // out.
    const auto enable = [this](const char* name, bool enabled) {
        if (QAction* item = action(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    };
    // The rows next to a selected one may be hidden by the filter: no moving then.
    const bool movable = !rows.isEmpty() && !m_state.filtered();
    // The list is sorted top down, so first() is the topmost selected row. With one row selected
    // in a list of 5, row 0 cannot go up and row 4 cannot go down, since 4 + 1 is not less than 5.
    // The test of movable comes first because first() needs a list that is not empty.
    enable("moveUpAction", movable && rows.first() > 0);
    enable("moveDownAction", movable && rows.first() + 1 < count);
    enable("checkSelectedAction", !rows.isEmpty() && m_state.hasList());
    enable("stopCheckingAction", m_state.checking());
    // There is no toolbar to find until setupToolbar has run.
    if (auto* bar = m_window->findChild<VQToolbar*>())
        bar->validateVisibleItems();
}

bool VQMainActions::rowSelected() const
{
    // Counts only rows in sight, so a selected row hidden by the filter does not enable anything.
    return !m_state.selectedRows().isEmpty();
}

bool VQMainActions::validateMenuItem(const QAction* item) const
{
    if (!item)
        return true;
    const bool selected = rowSelected();
    const bool checking = m_state.checking();
    // A missing tag, or one that is not a number, reads as 0 and ends in the default case.
    switch (item->property("tag").toInt()) {
    case TagEditOrDelete:
    case TagDeleteOrEdit:
        return selected && !checking;
    case TagLaunchURL:
    case TagShowChanges:
        return selected;
    case TagCheckNow:
        return !checking;
    default:
        return true;
    }
}

QStringList VQMainActions::toolbarDefaultItemIdentifiers()
{
    // Launch URL and Show Changes are left out here but are in the allowed set, so the user can
    // add them.
    return {NewWatcherToolbarItemIdentifier,       DeleteWatcherToolbarItemIdentifier,
            VQToolbar::SeparatorItemIdentifier,    EditWatcherToolbarItemIdentifier,
            LaunchAllNewURLsToolbarItemIdentifier, VQToolbar::SeparatorItemIdentifier,
            CheckNowToolbarItemIdentifier,         VQToolbar::FlexibleSpaceItemIdentifier};
}

QStringList VQMainActions::toolbarAllowedItemIdentifiers()
{
    return {NewWatcherToolbarItemIdentifier,       DeleteWatcherToolbarItemIdentifier,
            EditWatcherToolbarItemIdentifier,      LaunchAllNewURLsToolbarItemIdentifier,
            LaunchURLToolbarItemIdentifier,        CheckNowToolbarItemIdentifier,
            ShowChangesToolbarItemIdentifier,      VQToolbar::SeparatorItemIdentifier,
            VQToolbar::FlexibleSpaceItemIdentifier};
}

QAction* VQMainActions::toolbarItemForItemIdentifier(const QString& identifier, bool,
                                                     QObject* parent)
{
    // Built once, on the first call. A new toolbar command needs a row here, an entry in the
    // allowed identifiers and, if it is not always available, a rule in validateToolbarItem.
    static const ToolbarItem items[] = {
        {NewWatcherToolbarItemIdentifier, QT_TRANSLATE_NOOP("VQAppController", "New Watcher"),
         QT_TRANSLATE_NOOP("VQAppController", "Create a new watcher"), "NewWatcherImage",
         "newWatcherAction"},
        {DeleteWatcherToolbarItemIdentifier, QT_TRANSLATE_NOOP("VQAppController", "Delete Watcher"),
         QT_TRANSLATE_NOOP("VQAppController", "Delete the selected watcher"), "DeleteWatcherImage",
         "deleteWatcherAction"},
        {EditWatcherToolbarItemIdentifier, QT_TRANSLATE_NOOP("VQAppController", "Edit Watcher"),
         QT_TRANSLATE_NOOP("VQAppController", "Edit the selected watcher"), "EditWatcherImage",
         "editWatcherAction"},
        {LaunchURLToolbarItemIdentifier, QT_TRANSLATE_NOOP("VQAppController", "Launch URL"),
         QT_TRANSLATE_NOOP("VQAppController",
                           "Open a new web browser window for the selected page"),
         "OpenWatcherImage", "launchURLAction"},
        {LaunchAllNewURLsToolbarItemIdentifier,
         QT_TRANSLATE_NOOP("VQAppController", "Open Updated Pages"),
         QT_TRANSLATE_NOOP("VQAppController", "Open a new web browser window for updated pages"),
         "OpenWatcherImage", "launchAllNewURLsAction"},
        {CheckNowToolbarItemIdentifier, QT_TRANSLATE_NOOP("VQAppController", "Check Now"),
         QT_TRANSLATE_NOOP("VQAppController", "Check now for updated web pages"), "CheckAllImage",
         "checkNowAction"},
        {ShowChangesToolbarItemIdentifier, QT_TRANSLATE_NOOP("VQAppController", "Show Changes"),
         QT_TRANSLATE_NOOP("VQAppController", "Show what changed on the selected page"),
         "ShowChangesImage", "showChangesAction"},
    };
    for (const ToolbarItem& item : items) {
        if (item.identifier != identifier)
            continue;
        // Each call makes a fresh action that belongs to parent.
        auto* made = new QAction(parent);
        // The name is the identifier, not the command's name, so action() keeps finding the menu
        // item and not its toolbar twin.
        made->setObjectName(identifier);
        made->setText(translated(item.label));
        made->setIconText(translated(item.label));
        made->setToolTip(translated(item.toolTip));
        made->setStatusTip(translated(item.toolTip));
        made->setIcon(toolbarImage(QString::fromLatin1(item.image)));
        // Copied now, so a later setCommands does not reach items already made. Without a command
        // the item still appears, and a click on it does nothing.
        const Command command = m_commands.value(QString::fromLatin1(item.command));
        connect(made, &QAction::triggered, this, [made, command] {
            if (command)
                command(made);
        });
        return made;
    }
    // Separators and flexible spaces are not in the table and end here too, like unknown
    // identifiers.
    return nullptr;
}

bool VQMainActions::validateToolbarItem(const QString& identifier) const
{
    // The same rules as validateMenuItem has for the matching menu items, keyed by identifier
    // instead of tag; a change to one needs the same change in the other.
    const bool selected = rowSelected();
    const bool checking = m_state.checking();
    if (identifier == DeleteWatcherToolbarItemIdentifier ||
        identifier == EditWatcherToolbarItemIdentifier)
        return selected && !checking;
    if (identifier == CheckNowToolbarItemIdentifier)
        return !checking;
    if (identifier == LaunchURLToolbarItemIdentifier ||
        identifier == ShowChangesToolbarItemIdentifier)
        return selected;
    // New Watcher and Open Updated Pages depend on neither the selection nor a check.
    return true;
}

VQToolbar* VQMainActions::toolbar() const
{
    return m_window ? m_window->findChild<VQToolbar*>() : nullptr;
}

void VQMainActions::setupToolbar()
{
    if (!m_window)
        return;
    // The toolbar asks back through these functions. Two of them capture this object, so it has to
    // be alive whenever the toolbar calls them.
    VQToolbar::Delegate delegate;
    delegate.itemForItemIdentifier = [this](const QString& identifier, bool willBeInserted,
                                            QObject* parent) {
        return toolbarItemForItemIdentifier(identifier, willBeInserted, parent);
    };
    delegate.defaultItemIdentifiers = [] { return toolbarDefaultItemIdentifiers(); };
    delegate.allowedItemIdentifiers = [] { return toolbarAllowedItemIdentifiers(); };
    delegate.validateItem = [this](const QString& identifier) {
        return validateToolbarItem(identifier);
    };
    // The window holds the toolbar from here on.
    auto* bar = new VQToolbar(VQToolbarIdentifier, std::move(delegate), m_window);
    m_window->addToolBar(Qt::TopToolBarArea, bar);
    bar->restoreArrangement();

    // View > Customize Toolbar…, before the Help menu when there is one.
    if (QMenuBar* menus = m_window->menuBar()) {
        auto* view = menus->findChild<QMenu*>(QStringLiteral("viewMenu"));
        // A View menu from the interface file is used as it is. One made here gets the same object
        // name, so a later lookup finds it.
        if (!view) {
            view = new QMenu(QCoreApplication::translate("VQAppController", "&View"), menus);
            view->setObjectName(QStringLiteral("viewMenu"));
            auto* help = menus->findChild<QMenu*>(QStringLiteral("helpMenu"));
            if (help)
                menus->insertMenu(help->menuAction(), view);
            else
                menus->addMenu(view);
        }
        view->addAction(bar->customizeAction());
    }
}
