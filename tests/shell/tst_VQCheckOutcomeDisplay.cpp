// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How the window shows the last check of each watcher (warning icon, tooltip, status line),
// and its File menu's import and export, on the offscreen platform against the local server.

#include "ControllerFixture.h"

#include "engine/VQPreferences.h"
#include "shell/VQWatcherTableModel.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>

using vqtest::ControllerFixture;
using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// Column that carries the warning icon. The tests also read columns 0 and 2 to see what the rest
// of the row shows.
constexpr int PageColumn = 1;

// Returns the full path, or an empty string if the file can't be opened or is written short. An
// existing file of that name is truncated. The local QFile closes and flushes on return, so a
// reader that opens the path next finds all the data.
QString writeHomeFile(const QString& name, const QByteArray& data)
{
    const QString path = QDir::home().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return path;
}

} // namespace

class TestVQCheckOutcomeDisplay : public QObject
{
    Q_OBJECT

private:
    TestHttpServer m_server;
    ControllerFixture f;
    vqtest::UrlRecorder m_browser;

    // The path must have a route on the server for the check to get the planned answer. The title
    // is kept exactly as given, markup included.
    VQWatcherPtr served(const char* path, const char* title)
    {
        return std::make_shared<VQWatcher>(m_server.url(QString::fromLatin1(path)),
                                           QString::fromUtf8(title));
    }

    // Runs one whole cycle and returns once its thread is done, so callers may read rows, counts
    // and saved data without racing it. False means that no finish signal came within 20 seconds;
    // the thread is not waited for in that case.
    bool runCheck()
    {
        // Connected before the check starts, so that the spy is already listening when the cycle
        // ends.
        QSignalSpy finished(f.controller.get(), &VQAppController::checkCycleFinished);
        f.controller->checkNowAction();
        if (!finished.wait(20000))
            return false;
        // The checking thread clears the running flag after its last effect.
        f.controller->waitForCheckCycleThread();
        return true;
    }

private slots:
    void initTestCase()
    {
        // Both spellings are cleared, since either may be honoured; a proxy left set could take
        // the requests meant for the local server. This has to come before the first check.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        VQPreferences::setCheckingMechanismPref(2);
        // One page that loads and two that fail in different ways, so a cycle over all three must
        // count exactly 2 failures.
        m_server.setRoute("/fine", HttpResponse::html("<p>fine</p>"));
        m_server.setRoute("/gone", HttpResponse::error(404));
        m_server.setRoute("/broken", HttpResponse::error(500));
    }

    // Runs after each test, also after a failed one, so no controller or window is carried into
    // the next. The fixture object itself stays and is filled again by the next f.make().
    void cleanup() { f.controller.reset(); }

    void failedRowShowsIconTooltipAndCount()
    {
        QVERIFY(f.make({served("/fine", "Fine"), served("/gone", "<b>Gone</b>"),
                        served("/broken", "Broken")}));
        // Before any check: no icon, and the tooltip says so.
        QVERIFY(!f.cell(1, PageColumn, Qt::DecorationRole).isValid());
        QVERIFY(f.cell(1, PageColumn, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("Not checked yet")));

        QVERIFY(runCheck());
        QCOMPARE(f.controller->failuresInLastCycle(), 2);
        QCOMPARE(f.controller->statusTextField()->text(),
                 QStringLiteral("Idle. 1 new page(s). 2 check(s) failed in the last cycle."));

        // The page that worked is new: its icon is the star, not the warning.
        QCOMPARE(
            qvariant_cast<QIcon>(f.cell(0, PageColumn, Qt::DecorationRole)).pixmap(16).toImage(),
            VQWatcherTableModel::newIcon().pixmap(16).toImage());
        const QIcon warning = qvariant_cast<QIcon>(f.cell(1, PageColumn, Qt::DecorationRole));
        QVERIFY(!warning.isNull());
        QCOMPARE(
            warning.pixmap(16).toImage(),
            QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16).toImage());
        QVERIFY(f.cell(2, PageColumn, Qt::DecorationRole).isValid());
        // Only the page cell carries the icon.
        QVERIFY(!f.cell(1, 0, Qt::DecorationRole).isValid());

        const QString fine = f.cell(0, PageColumn, Qt::ToolTipRole).toString();
        QVERIFY2(fine.contains(QStringLiteral("Last checked ")), qPrintable(fine));
        QVERIFY2(fine.contains(QStringLiteral(": First content")), qPrintable(fine));
        // The title is shown as typed, never read as markup.
        const QString gone = f.cell(1, PageColumn, Qt::ToolTipRole).toString();
        QVERIFY2(gone.contains(QStringLiteral("&lt;b&gt;Gone&lt;/b&gt;")), qPrintable(gone));
        QVERIFY2(gone.contains(QStringLiteral("Failed: HTTP status 404 Not Found")),
                 qPrintable(gone));
        // Every cell of the row tells the outcome.
        for (int column : {0, 2})
            QVERIFY(f.cell(2, column, Qt::ToolTipRole)
                        .toString()
                        .contains(QStringLiteral("Failed: HTTP status 500 Internal Server Error")));

        // The status timer keeps the count until the next cycle.
        f.controller->setRemainingTimeSource([] { return qint64(600); });
        f.controller->updateStatusText();
        QCOMPARE(f.controller->statusTextField()->text(),
                 QStringLiteral("Idle. Next check in about 10 minutes. 1 new page(s). 2 check(s) "
                                "failed in the last cycle."));

        // Mended, the next cycle clears icon and count.
        m_server.setRoute("/gone", HttpResponse::html("<p>back</p>"));
        m_server.setRoute("/broken", HttpResponse::html("<p>back</p>"));
        QVERIFY(runCheck());
        QCOMPARE(f.controller->failuresInLastCycle(), 0);
        // The pages fetched for the first time now are new, beside the one new before.
        QCOMPARE(f.controller->statusTextField()->text(), QStringLiteral("Idle. 3 new page(s)."));
        QVERIFY(!qvariant_cast<QIcon>(f.cell(1, PageColumn, Qt::DecorationRole))
                     .pixmap(16)
                     .toImage()
                     .isNull());
        QVERIFY(f.cell(1, PageColumn, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("New: first check on ")));
        QVERIFY(f.cell(0, PageColumn, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral(": Unchanged")));
        m_server.setRoute("/gone", HttpResponse::error(404));
        m_server.setRoute("/broken", HttpResponse::error(500));
    }

    void newPagesApartFromChangedOnes()
    {
        VQWatcherPtr changed = served("/fine", "Changed");
        changed->setLastContent(QStringLiteral("what the page said before"));
        QVERIFY(f.make({served("/fine", "New"), changed, served("/gone", "Gone")}));
        QVERIFY(runCheck());
        QCOMPARE(f.controller->statusTextField()->text(),
                 QStringLiteral("Idle. 1 page(s) changed, 1 new. 1 check(s) failed in the last "
                                "cycle."));

        // The new page has a star of its own and says when it was first checked.
        const QImage star = VQWatcherTableModel::newIcon().pixmap(16).toImage();
        QCOMPARE(
            qvariant_cast<QIcon>(f.cell(0, PageColumn, Qt::DecorationRole)).pixmap(16).toImage(),
            star);
        for (int column : {0, PageColumn, 2}) {
            const QString tip = f.cell(0, column, Qt::ToolTipRole).toString();
            QVERIFY2(tip.contains(QStringLiteral("New: first check on ")), qPrintable(tip));
        }
        // The changed page shows no icon and does not claim to be new.
        QVERIFY(!f.cell(1, PageColumn, Qt::DecorationRole).isValid());
        QVERIFY(
            !f.cell(1, PageColumn, Qt::ToolTipRole).toString().contains(QStringLiteral("New:")));
        // A failed check's warning outranks newness (the failed page is not new: it has no text).
        QVERIFY(f.cell(2, PageColumn, Qt::DecorationRole).isValid());
        // Both keep the mark of an updated watcher, and count on the badge alike.
        for (int row : {0, 1}) {
            QCOMPARE(f.cell(row, 0).toString(), QStringLiteral("\u2022%1\u2022").arg(row + 1));
            QVERIFY(f.cell(row, 0, Qt::BackgroundRole).isValid());
        }

        // Seen, the new page is neither new nor counted; the idle line follows at once.
        f.select(0);
        f.controller->launchURLAction();
        QCOMPARE(f.controller->statusTextField()->text(),
                 QStringLiteral("Idle. 1 page(s) changed. 1 check(s) failed in the last cycle."));
        QVERIFY(!f.cell(0, PageColumn, Qt::DecorationRole).isValid());
        f.controller->clearAllHightlights();
        QCOMPARE(f.controller->statusTextField()->text(),
                 QStringLiteral("Idle. 1 check(s) failed in the last cycle."));
    }

    void outcomesAreSaved()
    {
        QVERIFY(f.make({served("/gone", "Gone")}));
        QVERIFY(runCheck());
        // Kept with the list's next save (here: the one at the end of the run).
        QVERIFY(f.controller->saveNow());
        // A second, read-only worker loads the list from storage, so the status it reports comes
        // from what was saved and not from the controller's memory. The guard is declared after
        // the reader and so releases the lock before the reader is destroyed.
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        const std::lock_guard guard(reader.lock());
        QCOMPARE(reader.watcherAtIndex(0)->lastCheck().failure.httpStatus, 404);
    }

    void fileMenuImportsAndExports()
    {
        QVERIFY(f.make({vqtest::watcher(QStringLiteral("a"))}));
        const auto fileMenu = f.controller->window()->findChild<QMenu*>(QStringLiteral("fileMenu"));
        QVERIFY(fileMenu);
        QStringList names;
        for (QAction* item : fileMenu->actions())
            names << item->objectName();
        QVERIFY(names.contains(QStringLiteral("importListAction")));
        QVERIFY(names.contains(QStringLiteral("exportListAction")));

        const QString opml = writeHomeFile(
            QStringLiteral("feeds.opml"),
            "<opml version=\"2.0\"><body><outline text=\"Folder\">"
            "<outline text=\"B\" xmlUrl=\"http://b.test/feed\"/>"
            "<outline text=\"A again\" url=\"http://a.test/\"/></outline></body></opml>");
        const VQAppController::ListTransfer imported = f.controller->importList(opml);
        QVERIFY2(imported.ok, qPrintable(imported.message));
        QCOMPARE(imported.message,
                 QStringLiteral("Added 1 watcher(s), skipped 1 already in the list."));
        QCOMPARE(f.titles(), QStringList({QStringLiteral("a"), QStringLiteral("B")}));
        QCOMPARE(f.model()->rowCount(), 2);

        // Bad input: one line, and the list as it was.
        const QString bad = writeHomeFile(QStringLiteral("bad.opml"), "<opml><body><outline");
        const VQAppController::ListTransfer refused = f.controller->importList(bad);
        QVERIFY(!refused.ok);
        QVERIFY(refused.message.startsWith(QStringLiteral("not an OPML file: ")));
        QVERIFY(!refused.message.contains(QLatin1Char('\n')));
        QCOMPARE(f.titles(), QStringList({QStringLiteral("a"), QStringLiteral("B")}));

        const QString out = QDir::home().filePath(QStringLiteral("out.txt"));
        const VQAppController::ListTransfer exported =
            f.controller->exportList(out, VQListFormat::Text);
        QVERIFY2(exported.ok, qPrintable(exported.message));
        QVERIFY2(exported.message.endsWith(QStringLiteral(" as addresses, one a line.")),
                 qPrintable(exported.message));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("http://a.test/\nhttp://b.test/feed\n"));
        QVERIFY(!f.controller
                     ->exportList(QDir::home().filePath(QStringLiteral("no/such/dir.txt")),
                                  VQListFormat::Text)
                     .ok);
    }

    // File > Import reads on a thread of its own; the window's loop runs meanwhile, and a
    // cancel or bad input adds nothing.
    void importsInTheBackground_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("titles");
        const QByteArray opml = "<opml><body><outline text=\"B\" url=\"http://b.test/\"/>"
                                "</body></opml>";
        QTest::newRow("read and added")
            << opml << false << true << QStringLiteral("Added 1 watcher(s).")
            << QStringList{QStringLiteral("a"), QStringLiteral("B")};
        QTest::newRow("cancelled") << opml << true << false
                                   << QStringLiteral("The import was cancelled; nothing was added.")
                                   << QStringList{QStringLiteral("a")};
        QTest::newRow("too many attributes")
            << "<opml><body><outline " + QByteArray("x=\"1\" ").repeated(101) + "/></body></opml>"
            << false << false
            << QStringLiteral("not an OPML file: an element has more than 100 attributes")
            << QStringList{QStringLiteral("a")};
    }

    void importsInTheBackground()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, cancel);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QStringList, titles);
        QVERIFY(f.make({vqtest::watcher(QStringLiteral("a"))}));
        const QString path = writeHomeFile(QStringLiteral("list.opml"), data);
        QSignalSpy finished(f.controller.get(), &VQAppController::importFinished);
        f.controller->importListInBackground(path, std::nullopt, false);
        QVERIFY(f.controller->runningImport());
        if (cancel)
            f.controller->runningImport()->cancel();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), ok);
        QCOMPARE(finished.first().at(1).toString(), message);
        QCOMPARE(f.titles(), titles);
        QVERIFY(!f.controller->runningImport());
    }
};

VQ_TEST_MAIN_WIDGETS(TestVQCheckOutcomeDisplay)
#include "moc_ControllerFixture.cpp"
#include "tst_VQCheckOutcomeDisplay.moc"
