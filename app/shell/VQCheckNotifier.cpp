// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQCheckNotifier.h"

#include "shell/VQApplicationService.h"
#include "shell/VQChangeNotification.h"

#include "engine/VQDesktopOpener.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"
#include "engine/VQWebAddress.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

// Turns one finished check into a desktop notification and carries out the answer, blocking the
// caller in a local event loop meanwhile. run() sorts the page names into changed and new, sends
// them and waits; the answer's handler runs inside that wait, then ends it. openPages() and
// showChanges() both work from the same page list, and both first ask whether the window's
// application is running, since that decides who may write the watcher list and whether a window
// has to be started. Failures go to standard error and are not returned.
void report(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

} // namespace

VQCheckNotifier::VQCheckNotifier(QList<Page> pages, QObject* parent)
    : QObject(parent), m_pages(std::move(pages))
{}

void VQCheckNotifier::run()
{
    if (m_pages.isEmpty() || VQPreferences::getChangeNotificationsPref() == 0 ||
        !QDBusConnection::sessionBus().isConnected())
        return;
    QStringList changed;
    QStringList fresh;
    for (const Page& page : std::as_const(m_pages))
        (page.fresh ? fresh : changed) << page.name;

    // Declared before the notification so that it outlives it: the handlers below hold the loop by
    // reference.
    QEventLoop loop;
    VQChangeNotification notification;
    connect(&notification, &VQChangeNotification::unsent, &loop, &QEventLoop::quit);
    connect(&notification, &VQChangeNotification::closed, &loop, &QEventLoop::quit);
    connect(&notification, &VQChangeNotification::openRequested, &loop, [this, &loop] {
        openPages();
        loop.quit();
    });
    // showChanges() may run a loop of its own inside this one. If the notification closes or the
    // timer fires meanwhile, the outer loop ends only after this handler returns.
    connect(&notification, &VQChangeNotification::showChangesRequested, &loop, [this, &loop] {
        showChanges();
        loop.quit();
    });
    QTimer::singleShot(answerWaitMs, &loop, &QEventLoop::quit);
    // A quit() before exec() has no effect, so a false result must leave here; entering the loop
    // could wait the full 20 minutes.
    if (!notification.notifyChanges(changed, fresh))
        return;
    loop.exec();
}

void VQCheckNotifier::openPages()
{
    QSet<QString> opened;
    for (const Page& page : std::as_const(m_pages)) {
        const std::optional<QUrl> url = VQWebAddress::webURL(page.url);
        // Stands when webURL() gives nothing, because openWebPage(), which can replace it, is then
        // not called.
        QString reason = QCoreApplication::translate("VQCheckNotifier", "not a web address");
        if (url && VQDesktopOpener::openWebPage(*url, &reason))
            opened.insert(page.url);
        else
            report(QCoreApplication::translate("VQCheckNotifier", "%1 did not open: %2")
                       .arg(page.name, reason));
    }
    if (opened.isEmpty())
        return;
    // The running window keeps the list in memory and would write its own over a change
    // made here; without it, the pages the browser took are seen.
    if (VQApplicationService::isApplicationRunning())
        return;
    VQWatchersWorker worker;
    {
        const std::lock_guard guard(worker.lock());
        for (qint32 i = 0; i < worker.watchersCount(); ++i) {
            const VQWatcherPtr watcher = worker.watcherAtIndex(i);
            // Matching is by address: two watchers with the same one are both marked.
            if (watcher && opened.contains(watcher->url()))
                watcher->setStatus(VQWatcher::StatusSeen);
        }
    }
    if (!worker.saveIfChanged())
        report(QCoreApplication::translate("VQCheckNotifier",
                                           "the watcher list could not be saved: %1")
                   .arg(worker.lastSaveError()));
}

void VQCheckNotifier::showChanges()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!VQApplicationService::isApplicationRunning()) {
        QEventLoop started;
        // Watches before the process starts, so a quick registration is not missed.
        QDBusServiceWatcher watcher(VQApplicationService::serviceName, bus,
                                    QDBusServiceWatcher::WatchForRegistration);
        connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &started, &QEventLoop::quit);
        // Timeout and registration end the wait alike; the call below is tried either way and
        // reports its own failure.
        QTimer::singleShot(windowStartWaitMs, &started, &QEventLoop::quit);
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {})) {
            report(QCoreApplication::translate("VQCheckNotifier", "the window cannot be started"));
            return;
        }
        if (!VQApplicationService::isApplicationRunning())
            started.exec();
    }
    QString error;
    // first() needs a non-empty list, which run() has checked before sending anything.
    if (!VQApplicationService::callRunningApplication(QStringLiteral("ShowChanges"),
                                                      {m_pages.first().url}, &error))
        report(QCoreApplication::translate("VQCheckNotifier",
                                           "the window does not show the changes: %1")
                   .arg(error));
}
