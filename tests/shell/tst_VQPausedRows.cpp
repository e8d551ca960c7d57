// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// A paused watcher in the window: kept in its place with a pause icon and a tooltip line,
// passed over by Check Now, checked by Check Selected.

#include "ControllerFixture.h"

#include "engine/VQPreferences.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QApplication>
#include <QIcon>
#include <QSignalSpy>
#include <QStyle>

using vqtest::ControllerFixture;
using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// The column in which the test looks for the pause icon and the tooltip.
constexpr int PageColumn = 1;

} // namespace

// Puts one active and one paused watcher in a real window and uses the server's request log to
// tell which of them a cycle fetched.
class TestVQPausedRows : public QObject
{
    Q_OBJECT

private:
    // Declared before the fixture, so it is destroyed after it and outlives the controller that
    // fetches from it.
    TestHttpServer m_server;
    ControllerFixture f;

    // The spy exists before the cycle starts, so the signal cannot slip by before anyone listens.
    // wait() looks for a new emission, so start must not finish the cycle before it returns. False
    // means that no cycle finished within 20 seconds.
    bool waitForCycle(const std::function<void()>& start)
    {
        QSignalSpy finished(f.controller.get(), &VQAppController::checkCycleFinished);
        start();
        if (!finished.wait(20000))
            return false;
        f.controller->waitForCheckCycleThread();
        return true;
    }

private slots:
    void initTestCase()
    {
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        VQPreferences::setCheckingMechanismPref(2);
        m_server.setRoute("/on", HttpResponse::html("<p>on</p>"));
        m_server.setRoute("/off", HttpResponse::html("<p>off</p>"));
    }

    // QtTest calls this after a failed test too, so the controller goes while the server is still
    // there.
    void cleanup() { f.controller.reset(); }

    void pausedRowIsShownAndCheckedOnlyOnRequest()
    {
        auto on =
            std::make_shared<VQWatcher>(m_server.url(QStringLiteral("/on")), QStringLiteral("On"));
        auto off = std::make_shared<VQWatcher>(m_server.url(QStringLiteral("/off")),
                                               QStringLiteral("Off"));
        VQWatcherSettings paused;
        paused.paused = true;
        off->setSettings(paused);
        QVERIFY(f.make({on, off}));

        // QIcon has no equality operator, so both icons are rendered at 16 pixels and the images
        // are compared.
        const QIcon icon = qvariant_cast<QIcon>(f.cell(1, PageColumn, Qt::DecorationRole));
        QCOMPARE(icon.pixmap(16).toImage(),
                 QApplication::style()->standardIcon(QStyle::SP_MediaPause).pixmap(16).toImage());
        QVERIFY(!f.cell(0, PageColumn, Qt::DecorationRole).isValid());
        QVERIFY(f.cell(1, PageColumn, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("Paused: not checked until resumed")));

        QVERIFY(waitForCycle([this] { f.controller->checkNowAction(); }));
        // Comparing the whole list shows both that /off was passed over and that /on was fetched
        // just once.
        QCOMPARE(m_server.requestedTargets(), QList<QByteArray>{"/on"});
        QCOMPARE(f.titles(), (QStringList{"On", "Off"}));

        // The log accumulates, so without this the /on request would still be in the second list.
        m_server.clearRequests();
        f.select(1);
        QVERIFY(waitForCycle([this] { f.controller->checkSelectedAction(); }));
        QCOMPARE(m_server.requestedTargets(), QList<QByteArray>{"/off"});
    }
};

VQ_TEST_MAIN_WIDGETS(TestVQPausedRows)
#include "tst_VQPausedRows.moc"
