// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQEditWatcherController.h"

#include "engine/VQLocalFileWatchers.h"
#include "shell/VQInterfaceFile.h"

#include "VQTestMain.h"
#include "platform/SystemLog.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>

// Drives the one shared edit sheet through showing, typing, normalising, OK and Cancel, then
// checks what reached the watcher. A watcher's values are copied into the fields on showing and
// written back on OK, while Cancel leaves the watcher alone. The sheet and its dialog live on
// between tests, so the order counts: the missing-interface case must come before any test that
// loads the dialog. Most tests end by closing the sheet, so the next showing starts from a hidden
// one.
class TestEditWatcherController : public QObject
{
    Q_OBJECT

private:
    // Parent of the sheet, which is modal to this window, so it is shown once and stays up for all
    // tests.
    QMainWindow m_window;

    // By default there is neither a lock nor a callback, for tests that care just about the
    // fields. The returned pointer is the shared instance, so it is the same object after each
    // call.
    VQEditWatcherController* show(const VQWatcherPtr& watcher, std::mutex* lock = nullptr,
                                  std::function<void()> didEdit = {})
    {
        auto* sheet = VQEditWatcherController::sharedInstance();
        sheet->showEditWatcherPanel(&m_window, watcher, lock, std::move(didEdit));
        return sheet;
    }

private slots:
    void initTestCase()
    {
        m_window.resize(600, 400);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Points the loader at an empty directory, so loading the interface fails while the sheet
    // still takes the watcher.
    void missingInterfaceLogsAndShowsNothing()
    {
        QTemporaryDir empty;
        VQInterfaceFile::setBundle(platform::Bundle(empty.path()));
        platform::LogCapture log;
        auto watcher = std::make_shared<VQWatcher>(QStringLiteral("http://a.test/"));
        auto* sheet = show(watcher);
        // Restored before the checks, because a failing QCOMPARE returns from the method at once
        // and would leave the later tests with the empty bundle.
        VQInterfaceFile::setBundle(VQInterfaceFile::defaultBundle());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Failed to load EditWatcher.nib")});
        QCOMPARE(sheet->window(), nullptr);
        QCOMPARE(sheet->watcher(), watcher);
    }

    void showsDocumentModalWithTheWatchersValues()
    {
        auto watcher =
            std::make_shared<VQWatcher>(QStringLiteral("http://a.test/"), QStringLiteral("A"));
        auto* sheet = show(watcher);
        QVERIFY(sheet->window());
        QVERIFY(sheet->window()->isVisible());
        QCOMPARE(sheet->window()->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->window()->parentWidget(), &m_window);
        QCOMPARE(sheet->urlTextField()->text(), QStringLiteral("http://a.test/"));
        QCOMPARE(sheet->titleTextField()->text(), QStringLiteral("A"));

        // Typed values do not survive into the next showing.
        QDialog* first = sheet->window();
        sheet->urlTextField()->setText(QStringLiteral("typed"));
        sheet->cancelAction();
        // Cancel hides the dialog without destroying it. The next showing must reuse the same
        // dialog and fill its fields afresh, or the typed text would reappear under another
        // watcher.
        QVERIFY(!sheet->window()->isVisible());
        QCOMPARE(watcher->url(), QStringLiteral("http://a.test/"));

        auto second =
            std::make_shared<VQWatcher>(QStringLiteral("http://b.test/"), QStringLiteral("B"));
        show(second);
        QCOMPARE(sheet->window(), first);
        QCOMPARE(sheet->urlTextField()->text(), QStringLiteral("http://b.test/"));
        QCOMPARE(sheet->titleTextField()->text(), QStringLiteral("B"));
        sheet->cancelAction();
    }

    // A line edit holds at most maxLength units; a longer title from a page must not be cut
    // in the watcher by an OK that did not touch it.
    void longValuesComeBackWholeUnlessEdited_data()
    {
        // Only the title is edited, so in the second row the address is still untouched. That
        // shows the choice between field text and original value is made for each field
        // separately.
        QTest::addColumn<bool>("edit");
        QTest::newRow("untouched: whole") << false;
        QTest::newRow("edited: as typed") << true;
    }

    void longValuesComeBackWholeUnlessEdited()
    {
        QFETCH(bool, edit);
        // Both values are far beyond the 32767 characters a QLineEdit holds by default: 200000 for
        // the title, and 15 + 100000 = 100015 for the address.
        const QString title(200000, QLatin1Char('t'));
        const QString address =
            QStringLiteral("http://a.test/?") + QString(100000, QLatin1Char('q'));
        auto watcher = std::make_shared<VQWatcher>(address, title);
        auto* sheet = show(watcher);
        // Confirms that the field really did cut the title. If it held the whole text, the
        // untouched row would pass without proving anything.
        QVERIFY(sheet->titleTextField()->text().size() < title.size());
        if (edit)
            sheet->titleTextField()->setText(QStringLiteral("Short"));
        sheet->okAction();
        QCOMPARE(watcher->url(), address);
        QCOMPARE(watcher->title(), edit ? QStringLiteral("Short") : title);
    }

    void normalizeURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("newUrl");
        QTest::addColumn<QString>("newTitle");
        QTest::newRow("bare host, empty title") << "www.a.test"
                                                << ""
                                                << "http://www.a.test"
                                                << "www.a.test";
        QTest::newRow("bare host keeps a title") << "a.test"
                                                 << "Mine"
                                                 << "http://a.test"
                                                 << "Mine";
        QTest::newRow("any scheme is left") << "ftp://a.test/x"
                                            << ""
                                            << "ftp://a.test/x"
                                            << "ftp://a.test/x";
        QTest::newRow("empty address") << ""
                                       << ""
                                       << "http://"
                                       << "";
    }

    void normalizeURL()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, newUrl);
        QFETCH(QString, newTitle);
        // A new watcher without values, so nothing but the row's own texts can affect the result.
        auto* sheet = show(std::make_shared<VQWatcher>());
        sheet->urlTextField()->setText(url);
        sheet->titleTextField()->setText(title);
        sheet->normalizeURL();
        QCOMPARE(sheet->urlTextField()->text(), newUrl);
        QCOMPARE(sheet->titleTextField()->text(), newTitle);
        sheet->cancelAction();
    }

    void finishingTheAddressFieldCompletes()
    {
        auto* sheet = show(std::make_shared<VQWatcher>());
        sheet->urlTextField()->setFocus();
        QTest::keyClicks(sheet->urlTextField(), QStringLiteral("c.test"));
        // Emitted directly, so the handler runs without depending on where the focus goes. The
        // outcome must match that of calling normalizeURL() by hand.
        emit sheet->urlTextField()->editingFinished();
        QCOMPARE(sheet->urlTextField()->text(), QStringLiteral("http://c.test"));
        QCOMPARE(sheet->titleTextField()->text(), QStringLiteral("c.test"));
        sheet->cancelAction();
    }

    void okWritesBack_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("storedTitle");
        QTest::newRow("both") << "http://d.test/"
                              << "D"
                              << "D";
        QTest::newRow("empty title takes the address") << "http://d.test/"
                                                       << ""
                                                       << "http://d.test/";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
        QTest::newRow("a file address") << "file:///home/u/notes.html"
                                        << "Notes"
                                        << "Notes";
    }

    void okWritesBack()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, storedTitle);
        auto watcher = std::make_shared<VQWatcher>(QStringLiteral("old"), QStringLiteral("Old"));
        // Status and last content are not on the sheet. They are set here to show that an edit
        // leaves them as they were.
        watcher->setStatus(VQWatcher::StatusUpdated);
        watcher->setLastContent(QStringLiteral("seen"));
        // Approvals are looked up through static functions by identifier and address, so they can
        // outlast a row. A separate identifier for each row keeps one row's approval from
        // answering for another.
        watcher->setIdentifier(QStringLiteral("edited-") +
                               QString::fromLatin1(QTest::currentDataTag()));
        // The sheet gets the address of this local mutex, and the callback refers to the local
        // counter. Both must still exist when OK runs, so the click has to happen inside this
        // method.
        std::mutex lock;
        int edits = 0;
        auto* sheet = show(watcher, &lock, [&] { ++edits; });
        sheet->urlTextField()->setText(url);
        sheet->titleTextField()->setText(title);
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        QVERIFY(!sheet->window()->isVisible());
        QCOMPARE(watcher->url(), url);
        QCOMPARE(watcher->title(), storedTitle);
        QCOMPARE(watcher->status(), VQWatcher::StatusUpdated);
        QCOMPARE(watcher->lastContent(), QStringLiteral("seen"));
        QCOMPARE(edits, 1);
        // Only a file: address typed here may be read by a check, for this watcher only.
        const bool file = url.startsWith(QLatin1String("file:"));
        // The row with a file: address must be approved and the other rows must not, whereas the
        // other identifier is refused in all of them.
        QCOMPARE(VQLocalFileWatchers::isApproved(watcher->identifier(), url), file);
        QVERIFY(!VQLocalFileWatchers::isApproved(QStringLiteral("another"), url));
    }

    // The typed address is dropped and the callback does not run, so the caller is not told of an
    // edit that did not happen.
    void cancelButtonWritesNothing()
    {
        auto watcher = std::make_shared<VQWatcher>();
        int edits = 0;
        auto* sheet = show(watcher, nullptr, [&] { ++edits; });
        sheet->urlTextField()->setText(QStringLiteral("http://e.test/"));
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QVERIFY(!sheet->window()->isVisible());
        QCOMPARE(watcher->url(), QString());
        QCOMPARE(watcher->title(), QString());
        QCOMPARE(edits, 0);
    }

    // The weak pointer watches the watcher's lifetime without extending it. Once the inner block
    // ends, the sheet's own shared pointer is what keeps the object alive.
    void sheetKeepsAWatcherThatOthersDropped()
    {
        std::weak_ptr<VQWatcher> weak;
        {
            auto watcher = std::make_shared<VQWatcher>(QStringLiteral("http://f.test/"));
            weak = watcher;
            show(watcher);
        }
        // The list let it go; the sheet still holds it and OK writes into it harmlessly.
        QVERIFY(!weak.expired());
        auto* sheet = VQEditWatcherController::sharedInstance();
        sheet->titleTextField()->setText(QStringLiteral("F"));
        sheet->okAction();
        // The sheet holds its reference after OK as well, since lock() has to give a non-null
        // pointer here.
        QCOMPARE(weak.lock()->title(), QStringLiteral("F"));
    }
};

VQ_TEST_MAIN_WIDGETS(TestEditWatcherController)
#include "tst_VQEditWatcherController.moc"
