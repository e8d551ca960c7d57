// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's size, place and column widths in the settings, on the offscreen platform:
// the first start shows the whole toolbar and a readable table, a closed window comes back as
// it was left, and saved values that do not fit are left alone.

#include "shell/VQAppController.h"
#include "shell/VQToolbar.h"
#include "shell/VQWindowState.h"

#include "platform/PreferencesStore.h"

#include "VQTestMain.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>
#include <QToolButton>

#include <memory>

namespace {

// Starts the application's controller on prepared preferences and compares window size and column
// widths with them. init() removes both stored values, so each test or data row begins like a
// first start. The tests then either let a closed window store its state or write values
// themselves, and start a controller through startController(), which gives null if the main
// interface does not load. A window's state passes from one controller to the next through the
// preferences alone.
std::unique_ptr<VQAppController> startController()
{
    auto controller = std::make_unique<VQAppController>();
    // The handler does nothing, so the test process goes on when a window is closed.
    controller->setTerminationHandler([] {});
    if (!controller->loadMainInterface())
        return nullptr;
    controller->window()->show();
    return controller;
}

} // namespace

class TestVQWindowState : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        platform::PreferencesStore::removeKey(VQWindowState::geometryKey);
        platform::PreferencesStore::removeKey(VQWindowState::columnWidthsKey);
        // The removal is written through before a controller reads the preferences.
        platform::PreferencesStore::synchronize();
    }

    void firstStartShowsTheWholeToolbarAndAReadableTable()
    {
        const auto controller = startController();
        QVERIFY(controller);
        QMainWindow* window = controller->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // defaultSize() works from the window it is given, so the expected size is asked for here
        // and not written as a number.
        QCOMPARE(window->size(), VQWindowState::defaultSize(*window));

        VQToolbar* bar = controller->toolbar();
        QVERIFY(bar);
        // A toolbar narrower than its size hint moves items into its overflow menu.
        QVERIFY(bar->width() >= bar->sizeHint().width());
        // No item went into the overflow menu: its button stays hidden.
        for (const QToolButton* button : bar->findChildren<QToolButton*>())
            if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                QVERIFY(!button->isVisible());
        // widgetForAction() gives null for an action without a widget in the bar; such actions are
        // passed over.
        for (QAction* item : bar->actions())
            if (QWidget* widget = bar->widgetForAction(item))
                QVERIFY2(widget->isVisible(), qPrintable(item->text()));

        // The page titles get most of the table.
        QHeaderView* header = controller->watcherTableView()->horizontalHeader();
        QVERIFY(header->sectionSize(1) >= 300);
        QVERIFY(header->sectionSize(1) > header->sectionSize(0) + header->sectionSize(2));
    }

    void closedWindowComesBackAsItWasLeft()
    {
        // Kept outside the block because the values are compared after the first controller is
        // gone.
        QRect geometry;
        int lastUpdateWidth = 0;
        {
            const auto controller = startController();
            QVERIFY(controller);
            QMainWindow* window = controller->window();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            window->setGeometry(QRect(40, 50, 980, 640));
            controller->watcherTableView()->horizontalHeader()->resizeSection(2, 233);
            // The geometry is read back rather than taken from the request, so a size adjusted by
            // the window does not fail the comparison later.
            geometry = window->geometry();
            lastUpdateWidth = controller->watcherTableView()->horizontalHeader()->sectionSize(2);
            // Makes sure that the header took the width as asked; otherwise a default width could
            // pass for a restored one.
            QCOMPARE(lastUpdateWidth, 233);
            window->close();
        }
        QVERIFY(platform::PreferencesStore::contains(VQWindowState::geometryKey));
        QVERIFY(platform::PreferencesStore::contains(VQWindowState::columnWidthsKey));

        const auto controller = startController();
        QVERIFY(controller);
        QVERIFY(QTest::qWaitForWindowExposed(controller->window()));
        QCOMPARE(controller->window()->geometry(), geometry);
        QCOMPARE(controller->watcherTableView()->horizontalHeader()->sectionSize(2),
                 lastUpdateWidth);
    }

    void savedValuesThatDoNotFitAreLeftAlone_data()
    {
        // The columns are plain variants so that rows can hold values of the wrong type. An
        // invalid geometry means that none is stored.
        QTest::addColumn<QVariant>("geometry");
        QTest::addColumn<QVariant>("widths");
        // The two values are judged apart: the unusable geometry gives the default size, while the
        // widths 60 and 150 are still applied.
        QTest::newRow("not a geometry")
            << QVariant(QByteArray("no geometry")) << QVariant(QVariantList{60, 300, 150});
        // -5 is below the minimum section size and 1000000 above the limit of 10000, so columns 0
        // and 2 need only have a reasonable width.
        QTest::newRow("widths out of range")
            << QVariant() << QVariant(QVariantList{-5, 300, 1000000});
        QTest::newRow("widths not numbers")
            << QVariant() << QVariant(QVariantList{QStringLiteral("wide"), 300, QVariant()});
        QTest::newRow("widths not a list") << QVariant() << QVariant(QStringLiteral("wide"));
        // The surplus entries must not spoil the list: 70 and 160 still go to columns 0 and 2.
        QTest::newRow("more widths than columns")
            << QVariant() << QVariant(QVariantList{70, 300, 160, 400, 500});
    }

    void savedValuesThatDoNotFitAreLeftAlone()
    {
        QFETCH(QVariant, geometry);
        QFETCH(QVariant, widths);
        if (geometry.isValid())
            platform::PreferencesStore::setValue(geometry, VQWindowState::geometryKey);
        platform::PreferencesStore::setValue(widths, VQWindowState::columnWidthsKey);
        platform::PreferencesStore::synchronize();

        const auto controller = startController();
        QVERIFY(controller);
        QMainWindow* window = controller->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // No row stores a usable geometry, so the default size is right for each of them.
        QCOMPARE(window->size(), VQWindowState::defaultSize(*window));
        const QHeaderView* header = controller->watcherTableView()->horizontalHeader();
        const QVariantList given = widths.toList();
        for (int column : {0, 2}) {
            const int width = header->sectionSize(column);
            QVERIFY(width >= header->minimumSectionSize());
            QVERIFY(width < 1000);
            bool number = false;
            // value() gives an invalid variant past the end of the list, and toInt() then sets
            // number to false. This covers the row whose widths are a string, where toList() is
            // empty.
            const int asked = given.value(column).toInt(&number);
            // Only a number from the minimum section size to 10000 has to come back exactly: 160
            // does, -5 and "wide" do not.
            if (number && asked >= header->minimumSectionSize() && asked <= 10000)
                QCOMPARE(width, asked);
        }
    }
};

VQ_TEST_MAIN_WIDGETS(TestVQWindowState)
#include "tst_VQWindowState.moc"
