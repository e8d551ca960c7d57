// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ControllerFixture.h"

#include "shell/VQToolbar.h"
#include "shell/VQToolbarCustomizeDialog.h"

#include "VQTestMain.h"
#include "platform/PreferencesStore.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace vqtest;

namespace {

// These tests cover the main window's toolbar: which items it starts with, what each item says and
// does, and how a rearrangement is kept. A fixture makes the controller, which owns the way to the
// toolbar and creates items from identifiers. The arrangement lives in the preferences store under
// one key and outlasts the controller, so tests share it unless it is removed first. Resetting the
// controller and making it again plays the part of quitting and starting the application.
const QString separator = VQToolbar::SeparatorItemIdentifier;
const QString flexible = VQToolbar::FlexibleSpaceItemIdentifier;

} // namespace

class TestToolbar : public QObject
{
    Q_OBJECT

private:
    ControllerFixture f;

    // The toolbar is asked for afresh on each call, so after a reset and a new make the tests
    // reach the new controller's toolbar and not a stale pointer.
    VQToolbar* bar() const { return f.controller->toolbar(); }

    // Turns actions into labels with "|" for a separator, so one list comparison checks both the
    // items and their order.
    static QStringList texts(const QList<QAction*>& actions)
    {
        QStringList result;
        for (QAction* action : actions)
            result.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        return result;
    }

private slots:
    // The stored arrangement goes before a controller is made, otherwise the set left by the
    // previous test would take the place of the default one.
    void init() { platform::PreferencesStore::removeKey(VQAppController::VQToolbarIdentifier); }
    // The controller is destroyed here even when a check failed halfway, so the next test starts
    // without one.
    void cleanup() { f.controller.reset(); }

    void firstRunShowsTheDefaultSet()
    {
        QVERIFY(f.make({}));
        QVERIFY(bar());
        QCOMPARE(bar()->identifier(), QStringLiteral("Vantquill Toolbar Identifier"));
        QCOMPARE(
            bar()->itemIdentifiers(),
            (QStringList{"New Watcher Item Identifier", "Delete Watcher Item Identifier", separator,
                         "Edit Watcher Item Identifier", "Launch All new URLs Item Identifier",
                         separator, "Check Now Item Identifier", flexible}));
        // Five items, two separators and the flexible space, in that order.
        const QList<QAction*> shown = bar()->actions();
        QCOMPARE(shown.size(), 8);
        // The first seven entries are compared by label. The eighth is the flexible space, which
        // the identifier list above has already covered.
        QCOMPARE(texts(shown).mid(0, 7),
                 (QStringList{"New Watcher", "Delete Watcher", "|", "Edit Watcher",
                              "Open Updated Pages", "|", "Check Now"}));
        // These two may be added by the user but are not part of the default set.
        QVERIFY(!bar()->itemWithIdentifier(VQAppController::LaunchURLToolbarItemIdentifier));
        QVERIFY(!bar()->itemWithIdentifier(VQAppController::ShowChangesToolbarItemIdentifier));
    }

    void allowedSet()
    {
        // The order matters too: the customize dialog lists its palette in this order, and its
        // test picks an item by row.
        QCOMPARE(VQAppController::toolbarAllowedItemIdentifiers(),
                 (QStringList{"New Watcher Item Identifier", "Delete Watcher Item Identifier",
                              "Edit Watcher Item Identifier", "Launch All new URLs Item Identifier",
                              "Launch URL Item Identifier", "Check Now Item Identifier",
                              "Show Changes Item Identifier", separator, flexible}));
    }

    void items_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("new") << "New Watcher Item Identifier"
                             << "New Watcher"
                             << "Create a new watcher";
        QTest::newRow("delete") << "Delete Watcher Item Identifier"
                                << "Delete Watcher"
                                << "Delete the selected watcher";
        QTest::newRow("edit") << "Edit Watcher Item Identifier"
                              << "Edit Watcher"
                              << "Edit the selected watcher";
        QTest::newRow("launch") << "Launch URL Item Identifier"
                                << "Launch URL"
                                << "Open a new web browser window for the selected page";
        QTest::newRow("launch all") << "Launch All new URLs Item Identifier"
                                    << "Open Updated Pages"
                                    << "Open a new web browser window for updated pages";
        QTest::newRow("check") << "Check Now Item Identifier"
                               << "Check Now"
                               << "Check now for updated web pages";
    }

    void items()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, label);
        QFETCH(QString, toolTip);
        QVERIFY(f.make({}));
        // The item is made without being put on a toolbar, so the unique_ptr has to delete it.
        std::unique_ptr<QAction> item(
            f.controller->toolbarItemForItemIdentifier(identifier, false, nullptr));
        QVERIFY(item);
        QCOMPARE(item->text(), label);
        QCOMPARE(item->toolTip(), toolTip);
        QVERIFY(!item->icon().isNull());
        // An icon can be non-null and still give no picture, for instance when its file cannot be
        // loaded, so a pixmap is drawn as well.
        QVERIFY(!item->icon().pixmap(32).isNull());
    }

    void itemsRunTheirCommands()
    {
        // The recorder is in place before the command runs, so the opened address can be read from
        // its list.
        UrlRecorder browser;
        QVERIFY(f.make({watcher(QStringLiteral("a"), VQWatcher::StatusUpdated)}));
        bar()
            ->itemWithIdentifier(VQAppController::LaunchAllNewURLsToolbarItemIdentifier)
            ->trigger();
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://a.test/"))});
        f.select(0);
        // Triggering a disabled action does nothing. The items are validated after the selection
        // changes, so that Delete is enabled when it is triggered.
        f.controller->validateUserInterfaceItems();
        bar()->itemWithIdentifier(VQAppController::DeleteWatcherToolbarItemIdentifier)->trigger();
        QCOMPARE(f.titles(), QStringList());
    }

    void unknownIdentifiersMakeNoItem()
    {
        QVERIFY(f.make({}));
        QCOMPARE(f.controller->toolbarItemForItemIdentifier(QStringLiteral("Bogus"), true, nullptr),
                 nullptr);
        // The controller is gone before the list is written, and the next one reads it as its
        // stored arrangement.
        f.controller.reset();
        platform::PreferencesStore::setValue(QStringList{"Check Now Item Identifier",
                                                         "Bogus Item Identifier",
                                                         "New Watcher Item Identifier"},
                                             VQAppController::VQToolbarIdentifier);
        QVERIFY(f.make({}));
        // The unknown identifier in the middle is dropped, and its neighbours keep their order.
        QCOMPARE(texts(bar()->actions()), (QStringList{"Check Now", "New Watcher"}));
    }

    void rearrangementComesBackAtTheNextRun()
    {
        QVERIFY(f.make({}));
        // "Launch URL" is not in the default set, so finding it after the restart proves that the
        // arrangement was read back.
        const QStringList arrangement{"Launch URL Item Identifier", separator,
                                      "Check Now Item Identifier"};
        bar()->setItemIdentifiers(arrangement);
        QCOMPARE(texts(bar()->actions()), (QStringList{"Launch URL", "|", "Check Now"}));
        f.controller.reset();
        QVERIFY(f.make({}));
        QCOMPARE(bar()->itemIdentifiers(), arrangement);
        QCOMPARE(texts(bar()->actions()), (QStringList{"Launch URL", "|", "Check Now"}));
    }

    void anEmptyToolbarStaysEmpty()
    {
        QVERIFY(f.make({}));
        // An empty arrangement has to be stored as such. A missing key means a first run and
        // brings the default set, so the two must stay distinct.
        bar()->setItemIdentifiers({});
        QVERIFY(bar()->actions().isEmpty());
        f.controller.reset();
        QVERIFY(f.make({}));
        QCOMPARE(bar()->itemIdentifiers(), QStringList());
        QVERIFY(bar()->actions().isEmpty());
    }

    void customizeDialog()
    {
        QVERIFY(f.make({}));
        VQToolbarCustomizeDialog dialog(*bar(), f.controller->window());
        // The palette has one row for each allowed identifier: seven items, the separator and the
        // flexible space. "Launch URL" is the fifth, hence row 4.
        QCOMPARE(dialog.palette()->count(), 9);
        QCOMPARE(dialog.palette()->item(4)->text(), QStringLiteral("Launch URL"));
        // The dialog opens with the toolbar's present arrangement.
        QCOMPARE(dialog.itemIdentifiers(), bar()->itemIdentifiers());

        // Add the palette's "Launch URL" before the arrangement's first item, drop the second.
        dialog.palette()->setCurrentRow(4);
        dialog.arrangement()->setCurrentRow(0);
        // The new item goes in before the current row, so "Launch URL" becomes row 0 and "New
        // Watcher" moves to row 1.
        dialog.addSelectedPaletteItem();
        dialog.arrangement()->setCurrentRow(1);
        // Row 1 is now "New Watcher". Removing it leaves "Launch URL", "Delete Watcher" and the
        // separator in front.
        dialog.removeSelectedItem();
        QCOMPARE(dialog.itemIdentifiers().mid(0, 3),
                 (QStringList{"Launch URL Item Identifier", "Delete Watcher Item Identifier",
                              separator}));
        // The default set replaces the edited arrangement as a whole, whatever was added or
        // removed before.
        dialog.useDefaultSet();
        QCOMPARE(dialog.itemIdentifiers(), VQAppController::toolbarDefaultItemIdentifiers());
        dialog.setItemIdentifiers({"Check Now Item Identifier", flexible});
        // The flexible space has no label on the toolbar to go by, so the dialog must give it a
        // readable name.
        QCOMPARE(dialog.arrangement()->item(1)->text(), QStringLiteral("Flexible Space"));
    }

    void customizeIsReachable()
    {
        QVERIFY(f.make({}));
        // With this policy Qt reports a right click on the toolbar through a signal, which leaves
        // the choice of menu to the application.
        QCOMPARE(bar()->contextMenuPolicy(), Qt::CustomContextMenu);
        auto* view = f.controller->window()->menuBar()->findChild<QMenu*>("viewMenu");
        QVERIFY(view);
        // The View menu holds the toolbar's own action, not a second one with the same label.
        QVERIFY(view->actions().contains(bar()->customizeAction()));
        // The View menu sits before Help.
        const QList<QAction*> menus = f.controller->window()->menuBar()->actions();
        const auto* help = f.controller->window()->menuBar()->findChild<QMenu*>("helpMenu");
        QVERIFY(menus.indexOf(view->menuAction()) < menus.indexOf(help->menuAction()));
    }
};

VQ_TEST_MAIN_WIDGETS(TestToolbar)
#include "moc_ControllerFixture.cpp"
#include "tst_VQToolbar.moc"
