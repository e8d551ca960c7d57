// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KXSplitView.h"

#include "platform/PreferencesStore.h"
#include "platform/RectString.h"

#include "VQTestMain.h"

#include <QLabel>
#include <QSplitterHandle>

using platform::PreferencesStore;

namespace {

// A splitter of panes in a 600 x 400 window, shown so that the panes have frames.
struct Split
{
    KXSplitView view;

    explicit Split(int panes, Qt::Orientation orientation = Qt::Horizontal) : view(orientation)
    {
        // Fixes the sums used below: two panes share 600 - 4 = 596 points and three share 600 - 2
        // * 4 = 592. Sizes with another total would be redistributed by the splitter and not come
        // back as set.
        view.setHandleWidth(4);
        for (int i = 0; i < panes; ++i)
            view.addWidget(new QLabel(QStringLiteral("pane %1").arg(i)));
        view.resize(600, 400);
        view.show();
        // Lets the pending show and layout events run, so that the tests start from settled sizes.
        QCoreApplication::processEvents();
    }
};

QStringList stored(const QString& name)
{
    return PreferencesStore::valueForKey(name).toStringList();
}

} // namespace

// Covers the three things the split view adds to QSplitter: its pane frames as strings, saving and
// restoring them under an autosave name, and a double click on a divider that collapses the first
// pane or brings it back. The preferences store is shared by the tests, and saves can arrive late,
// so the tests poll or run the event loop before they look.
class TestSplitView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so that frames saved by one are not restored by the
    // next.
    void init()
    {
        for (const char* key : {"Main", "Other", ""})
            PreferencesStore::removeKey(QString::fromLatin1(key));
    }

    void framesAsRectangleStrings()
    {
        Split split(2);
        split.view.setSizes({180, 416});
        // The second frame starts behind the divider, at 180 + 4 = 184, and both panes have the
        // full height of 400.
        const QStringList frames = split.view.subviewFrameArray();
        QCOMPARE(frames, (QStringList{QStringLiteral("{{0, 0}, {180, 400}}"),
                                      QStringLiteral("{{184, 0}, {416, 400}}")}));
    }

    void savesAndRestoresAcrossViews()
    {
        {
            Split first(3);
            first.view.setPositionAutosaveName(QStringLiteral("Main"));
            // Giving a name restores what is stored but writes nothing by itself; the first save
            // comes with a change of the sizes.
            QVERIFY(!PreferencesStore::contains(QStringLiteral("Main")));
            // A divider drag.
            first.view.setSizes({120, 300, 172});
            // The save does not have to be done when setSizes returns, so the store is polled
            // until all three frames are there.
            QTRY_COMPARE(stored(QStringLiteral("Main")).size(), 3);
            QCOMPARE(stored(QStringLiteral("Main")), first.view.subviewFrameArray());
        }
        Split second(3);
        // Makes sure the default layout differs from the saved one; otherwise the comparison after
        // the restore would pass without any restore.
        QVERIFY(second.view.sizes() != (QList<int>{120, 300, 172}));
        second.view.setPositionAutosaveName(QStringLiteral("Main"));
        QCoreApplication::processEvents();
        QCOMPARE(second.view.sizes(), (QList<int>{120, 300, 172}));
    }

    void windowResizeSaves()
    {
        Split split(2);
        split.view.setPositionAutosaveName(QStringLiteral("Main"));
        split.view.resize(800, 400);
        // The right edge of the last pane is the window's width however the splitter shares out
        // the extra 200 points. value(1) gives a null string while the list is still short, so
        // polling never reads out of range.
        QTRY_COMPARE(platform::rectFromString(stored(QStringLiteral("Main")).value(1)).right(),
                     800.0);
    }

    void noNameSavesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
    }

    void noNameSavesNothing()
    {
        QFETCH(QString, name);
        Split split(2);
        split.view.setPositionAutosaveName(name);
        split.view.setSizes({100, 496});
        split.view.resize(700, 400);
        // That nothing is saved cannot be polled for, so a late save gets 20 ms to show itself
        // before the store is checked.
        QTest::qWait(20);
        QVERIFY(!PreferencesStore::contains(QStringLiteral("")));
        QCOMPARE(split.view.positionAutosaveName(), name);
    }

    void identicalNameIsNotReadAgain()
    {
        Split split(2);
        const QString name = QStringLiteral("Other");
        split.view.setPositionAutosaveName(name);
        // Changes the store behind the view's back, so the sizes tell whether a later call reads
        // it again: they stay as they were or become 150 and 446.
        PreferencesStore::setValue(QStringList{QStringLiteral("{{0, 0}, {150, 400}}"),
                                               QStringLiteral("{{154, 0}, {446, 400}}")},
                                   name);
        const QList<int> before = split.view.sizes();

        const QString copy = name; // the same string object
        split.view.setPositionAutosaveName(copy);
        QCOMPARE(split.view.sizes(), before);

        const QString equal = QString::fromUtf8("Other"); // equal text, another object
        // The two names must not share a buffer, since it is the shared buffer, not the text, that
        // makes a name count as the same.
        QVERIFY(!equal.isSharedWith(name));
        split.view.setPositionAutosaveName(equal);
        QCOMPARE(split.view.sizes(), (QList<int>{150, 446}));
    }

    void nonListLeavesFrames_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("nothing") << QVariant();
        QTest::newRow("number") << QVariant(42);
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}});
    }

    void nonListLeavesFrames()
    {
        QFETCH(QVariant, value);
        // An invalid value stands for a key that was never written; storing it would be another
        // case.
        if (value.isValid())
            PreferencesStore::setValue(value, QStringLiteral("Main"));
        Split split(2);
        const QList<int> before = split.view.sizes();
        split.view.setPositionAutosaveName(QStringLiteral("Main"));
        QCOMPARE(split.view.sizes(), before);
    }

    void fewerAndMoreStrings_data()
    {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QList<int>>("sizes");
        // Three panes of 100, 200 and 292 points.
        QTest::newRow("two strings for three panes")
            << QStringList{QStringLiteral("{{0, 0}, {250, 400}}"),
                           QStringLiteral("{{254, 0}, {50, 400}}")}
            << QList<int>{250, 50, 292};
        QTest::newRow("four strings for three panes")
            << QStringList{QStringLiteral("{{0, 0}, {50, 400}}"),
                           QStringLiteral("{{54, 0}, {350, 400}}"),
                           QStringLiteral("{{408, 0}, {192, 400}}"),
                           QStringLiteral("{{604, 0}, {900, 400}}")}
            << QList<int>{50, 350, 192};
        QTest::newRow("no strings") << QStringList{} << QList<int>{100, 200, 292};
    }

    void fewerAndMoreStrings()
    {
        QFETCH(QStringList, frames);
        QFETCH(QList<int>, sizes);
        Split split(3);
        split.view.setSizes({100, 200, 292});
        split.view.setSubviewFramesFromArray(frames);
        QCOMPARE(split.view.sizes(), sizes);
    }

    void handEditedStrings()
    {
        // Whatever a user left in the file, the panes get sizes and nothing crashes.
        PreferencesStore::setValue(QStringList{QStringLiteral("garbage"),
                                               QStringLiteral("{{0, 0}, {-50, 1e999}}"),
                                               QStringLiteral("{{0, 0}, {1e300, 4}}")},
                                   QStringLiteral("Main"));
        Split split(3);
        split.view.setPositionAutosaveName(QStringLiteral("Main"));
        QCoreApplication::processEvents();
        const QList<int> sizes = split.view.sizes();
        QCOMPARE(sizes.size(), 3);
        for (int size : sizes)
            QVERIFY(size >= 0 && size <= 600);
    }

    void doubleClickCollapsesAndRestores()
    {
        Split split(3);
        split.view.setSizes({180, 200, 212});
        QCOMPARE(split.view.sizes(), (QList<int>{180, 200, 212}));
        // handle(1) is the divider between the first two panes; QSplitter's handle(0) stands
        // before the first pane and is hidden.
        QSplitterHandle* divider = split.view.handle(1);
        QTest::mouseDClick(divider, Qt::LeftButton);
        QCOMPARE(split.view.sizes().value(0), 0);
        const QList<int> collapsed = split.view.sizes();
        QCOMPARE(collapsed[1] + collapsed[2], 592); // the others take the freed width
        QTest::mouseDClick(divider, Qt::LeftButton);
        QCOMPARE(split.view.sizes(), (QList<int>{180, 200, 212}));
        // And again: the cycle starts over.
        QTest::mouseDClick(divider, Qt::LeftButton);
        QCOMPARE(split.view.sizes().value(0), 0);
    }

    void doubleClickAfterWideningByDrag()
    {
        Split split(2);
        split.view.setSizes({180, 416});
        split.view.dividerDoubleClicked();
        QCOMPARE(split.view.sizes().value(0), 0);
        // Opening the pane by hand ends the collapsed state. The next double click therefore
        // collapses again and remembers 90 and 506, and the one after restores those, not the
        // older 180 and 416.
        split.view.setSizes({90, 506}); // dragged open again
        split.view.dividerDoubleClicked();
        QCOMPARE(split.view.sizes().value(0), 0);
        split.view.dividerDoubleClicked();
        QCOMPARE(split.view.sizes(), (QList<int>{90, 506}));
    }

    void doubleClickOnStackedPanesMovesNothing()
    {
        Split split(2, Qt::Vertical);
        split.view.setSizes({150, 246});
        QTest::mouseDClick(split.view.handle(1), Qt::LeftButton);
        QCOMPARE(split.view.sizes(), (QList<int>{150, 246}));
        // The second click would reveal a collapse that had been noted without being shown.
        QTest::mouseDClick(split.view.handle(1), Qt::LeftButton);
        QCOMPARE(split.view.sizes(), (QList<int>{150, 246}));
    }

    void singleClickAndDragStayTheBaseClasses()
    {
        Split split(2);
        split.view.setSizes({200, 396});
        QSplitterHandle* divider = split.view.handle(1);
        QTest::mouseClick(divider, Qt::LeftButton);
        QCOMPARE(split.view.sizes(), (QList<int>{200, 396}));
        const QPoint middle = divider->rect().center();
        QTest::mousePress(divider, Qt::LeftButton, {}, middle);
        QTest::mouseMove(divider, middle + QPoint(50, 0));
        QTest::mouseRelease(divider, Qt::LeftButton, {}, middle + QPoint(50, 0));
        // The pointer moved 50 points to the right from where it pressed, so the first pane grows
        // from 200 to 250.
        QCOMPARE(split.view.sizes().value(0), 250);
    }

    void savesPendingFramesWhenDestroyed()
    {
        {
            Split split(2);
            split.view.setPositionAutosaveName(QStringLiteral("Main"));
            split.view.setSizes({222, 374});
        } // destroyed before the event loop ran
        // No event loop ran between setSizes and the end of the scope, so the width can only be
        // here if the view writes pending frames as it is destroyed.
        QCOMPARE(platform::rectFromString(stored(QStringLiteral("Main")).value(0)).width(), 222.0);
    }
};

VQ_TEST_MAIN_WIDGETS(TestSplitView)
#include "tst_KXSplitView.moc"
