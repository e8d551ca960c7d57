// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's toolbar: operations of VQAppController as the toolbar's delegate.

#include "shell/VQAppController.h"

#include "shell/VQToolbar.h"

#include "platform/Bundle.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// One row of the table that toolbarItemForItemIdentifier() searches. The row refers to the
// identifier's string and copies nothing, so that string has to live as long as the static table.
struct ToolbarItem
{
    const QString& identifier;
    const char* label;
    const char* toolTip;
    const char* image;
    // Runs when the item is triggered and receives the item's QAction as its argument, so each
    // handler listed in the table needs this signature.
    void (VQAppController::*action)(QObject*);
};

QIcon toolbarImage(const QString& name)
{
    // A name without an image resource gives a null icon; the item is still made and keeps its
    // label.
    const std::optional<QString> path =
        platform::Bundle(QStringLiteral(":/vantquill/images")).pathForImageResource(name);
    return path ? QIcon(*path) : QIcon();
}

} // namespace

// Each entry here also appears in toolbarAllowedItemIdentifiers(); Launch URL and Show Changes are
// allowed but left out of this first arrangement. The separator occurs twice here, yet is listed
// once among the allowed ones.
QStringList VQAppController::toolbarDefaultItemIdentifiers()
{
    return {NewWatcherToolbarItemIdentifier,       DeleteWatcherToolbarItemIdentifier,
            VQToolbar::SeparatorItemIdentifier,    EditWatcherToolbarItemIdentifier,
            LaunchAllNewURLsToolbarItemIdentifier, VQToolbar::SeparatorItemIdentifier,
            CheckNowToolbarItemIdentifier,         VQToolbar::FlexibleSpaceItemIdentifier};
}

// The seven items of the application's own each have a row in the table of
// toolbarItemForItemIdentifier(). An identifier added here without a row there gets a null action.
QStringList VQAppController::toolbarAllowedItemIdentifiers()
{
    return {NewWatcherToolbarItemIdentifier,       DeleteWatcherToolbarItemIdentifier,
            EditWatcherToolbarItemIdentifier,      LaunchAllNewURLsToolbarItemIdentifier,
            LaunchURLToolbarItemIdentifier,        CheckNowToolbarItemIdentifier,
            ShowChangesToolbarItemIdentifier,      VQToolbar::SeparatorItemIdentifier,
            VQToolbar::FlexibleSpaceItemIdentifier};
}

// Makes a fresh QAction on every call, owned by parent, so two calls with one identifier give two
// independent actions. The unnamed flag has no influence on the result.
QAction* VQAppController::toolbarItemForItemIdentifier(const QString& identifier, bool,
                                                       QObject* parent)
{
    // Built on the first call and kept. The texts are only marked for translation here; tr() looks
    // them up when an action is made, so the table itself holds no translated text.
    static const ToolbarItem items[] = {
        {NewWatcherToolbarItemIdentifier, QT_TR_NOOP("New Watcher"),
         QT_TR_NOOP("Create a new watcher"), "NewWatcherImage", &VQAppController::newWatcherAction},
        {DeleteWatcherToolbarItemIdentifier, QT_TR_NOOP("Delete Watcher"),
         QT_TR_NOOP("Delete the selected watcher"), "DeleteWatcherImage",
         &VQAppController::deleteWatcherAction},
        {EditWatcherToolbarItemIdentifier, QT_TR_NOOP("Edit Watcher"),
         QT_TR_NOOP("Edit the selected watcher"), "EditWatcherImage",
         &VQAppController::editWatcherAction},
        {LaunchURLToolbarItemIdentifier, QT_TR_NOOP("Launch URL"),
         QT_TR_NOOP("Open a new web browser window for the selected page"), "OpenWatcherImage",
         &VQAppController::launchURLAction},
        {LaunchAllNewURLsToolbarItemIdentifier, QT_TR_NOOP("Open Updated Pages"),
         QT_TR_NOOP("Open a new web browser window for updated pages"), "OpenWatcherImage",
         &VQAppController::launchAllNewURLsAction},
        {CheckNowToolbarItemIdentifier, QT_TR_NOOP("Check Now"),
         QT_TR_NOOP("Check now for updated web pages"), "CheckAllImage",
         &VQAppController::checkNowAction},
        {ShowChangesToolbarItemIdentifier, QT_TR_NOOP("Show Changes"),
         QT_TR_NOOP("Show what changed on the selected page"), "ShowChangesImage",
         &VQAppController::showChangesAction},
    };
    for (const ToolbarItem& item : items) {
        if (item.identifier != identifier)
            continue;
        auto* made = new QAction(parent);
        made->setObjectName(identifier);
        made->setText(tr(item.label));
        made->setIconText(tr(item.label));
        made->setToolTip(tr(item.toolTip));
        made->setStatusTip(tr(item.toolTip));
        made->setIcon(toolbarImage(QString::fromLatin1(item.image)));
        // The lambda keeps its own copy of the member pointer and does not depend on the loop
        // variable.
        const auto action = item.action;
        // With the controller as context object, the connection ends when either the controller or
        // the action is destroyed.
        connect(made, &QAction::triggered, this, [this, made, action] { (this->*action)(made); });
        return made;
    }
    // Reached for identifiers without a row, among them the separator and the flexible space.
    return nullptr;
}

// Decides whether an item is enabled, from the selection and the running check. With row 2
// selected during a check, Delete, Edit and Check Now are off while Launch URL and Show Changes
// stay on; with no row selected and no check, Check Now stays on and the other four are off.
bool VQAppController::validateToolbarItem(const QString& identifier) const
{
    // Rows count from 0, so a negative value means that nothing is selected.
    const bool rowSelected = selectedRow() >= 0;
    const bool checking = currentlyChecking();
    if (identifier == DeleteWatcherToolbarItemIdentifier ||
        identifier == EditWatcherToolbarItemIdentifier)
        return rowSelected && !checking;
    if (identifier == CheckNowToolbarItemIdentifier)
        return !checking;
    if (identifier == LaunchURLToolbarItemIdentifier ||
        identifier == ShowChangesToolbarItemIdentifier)
        return rowSelected;
    // New Watcher and Open Updated Pages depend on neither condition.
    return true;
}

// Looks the toolbar up among the window's children on each call, so no pointer is kept that could
// go stale. The result is null without a window or before setupToolbar() has run.
VQToolbar* VQAppController::toolbar() const
{
    return window() ? window()->findChild<VQToolbar*>() : nullptr;
}

// Needs the window to exist already; without one it returns and leaves toolbar() null. Each call
// that finds a window builds another toolbar.
void VQAppController::setupToolbar()
{
    QMainWindow* main = window();
    if (!main)
        return;
    VQToolbar::Delegate delegate;
    // This callback and validateItem capture the controller, so it has to outlive any use the
    // toolbar makes of them.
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
    auto* bar = new VQToolbar(VQToolbarIdentifier, std::move(delegate), main);
    main->addToolBar(Qt::TopToolBarArea, bar);
    bar->restoreArrangement();

    // View > Customize Toolbar…, before the Help menu when there is one.
    if (QMenuBar* menus = main->menuBar()) {
        // Found by object name, which stays the same when the title is translated.
        auto* view = menus->findChild<QMenu*>(QStringLiteral("viewMenu"));
        if (!view) {
            view = new QMenu(tr("&View"), menus);
            view->setObjectName(QStringLiteral("viewMenu"));
            auto* help = menus->findChild<QMenu*>(QStringLiteral("helpMenu"));
            // insertMenu() places a menu before an action, hence the Help menu's own action as the
            // anchor.
            if (help)
                menus->insertMenu(help->menuAction(), view);
            else
                menus->addMenu(view);
        }
        view->addAction(bar->customizeAction());
    }
}
