// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// "Ignore Changes Like This" in the Show Changes window: a pattern proposed from the selected
// words, edited in a dialog, handed on with OK.

#include "shell/VQShowChangesWindow.h"

#include "VQTestMain.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

class TestVQShowChangesIgnore : public QObject
{
    Q_OBJECT

private:
    static QList<VQChangeHistory::Version> versions()
    {
        const QDateTime at(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC);
        return {{at, QStringLiteral("Visitors: 1234\nNews")},
                {at.addSecs(3600), QStringLiteral("Visitors: 1240\nNews")}};
    }

    static void select(QTextEdit* view, const QString& text)
    {
        QTextCursor cursor = view->document()->find(text);
        QVERIFY(!cursor.isNull());
        view->setTextCursor(cursor);
    }

private slots:
    void proposesEditsAndHandsOnAPattern()
    {
        VQShowChangesWindow window;
        window.showChanges(QStringLiteral("Page"), QStringLiteral("http://a.test/"), versions());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton* button = window.ignoreButton();
        QVERIFY(button);
        // No handler, no selection: nothing to do.
        QVERIFY(!button->isEnabled());
        QStringList handed;
        window.setIgnoreHandler([&](const QString& pattern) { handed << pattern; });
        QVERIFY(!button->isEnabled());

        select(window.changesView(), QStringLiteral("1240"));
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QInputDialog* dialog = window.ignoreDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->textValue(), QStringLiteral("/[0-9]+/"));

        // Edited before OK: the edited pattern is the one handed on.
        dialog->setTextValue(QStringLiteral("/Visitors: [0-9]+/"));
        dialog->accept();
        QCOMPARE(handed, QStringList{QStringLiteral("/Visitors: [0-9]+/")});

        // Cancelled: nothing.
        select(window.changesView(), QStringLiteral("News"));
        window.ignoreChangesLikeSelection();
        QVERIFY(window.ignoreDialog());
        QCOMPARE(window.ignoreDialog()->textValue(), QStringLiteral("/News/"));
        window.ignoreDialog()->reject();
        QCOMPARE(handed.size(), 1);
    }
};

VQ_TEST_MAIN_WIDGETS(TestVQShowChangesIgnore)
#include "tst_VQShowChangesIgnore.moc"
