// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQShellCommands.h"

#include "engine/VQApplicationIdentity.h"
#include "engine/VQCheckCycle.h"
#include "engine/VQCheckReport.h"
#include "engine/VQCommandFailure.h"
#include "engine/VQListCommands.h"
#include "engine/VQListTransferCommands.h"
#include "engine/VQPreferences.h"
#include "engine/VQTerminalText.h"
#include "engine/VQTranslations.h"
#include "engine/VQWatchersWorker.h"
#include "render/VQPageRenderer.h"
#include "shell/VQAppController.h"
#include "shell/VQApplicationService.h"
#include "shell/VQCheckNotifier.h"
#include "shell/VQLoginCommands.h"
#include "shell/VQTerminationSignals.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

#include <cstdio>

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/vantquill/icons/hicolor/%1x%1/apps/vantquill.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace

int runApplication(int& argc, char** argv)
{
    VQPageRenderer::prepareApplication();
    QApplication app(argc, argv);
    VQApplicationIdentity::apply();
    QGuiApplication::setApplicationDisplayName(
        QString::fromLatin1(VQApplicationIdentity::application));
    // Wayland takes this as the app id; docks match it with the desktop entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(VQApplicationIdentity::desktopEntry));
    QApplication::setWindowIcon(applicationIcon());
    installTranslations(app);

    // What is left after Qt took its own options: --hidden, and addresses to watch, one a
    // line as the service takes them.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool startHidden = arguments.removeAll(QStringLiteral("--hidden")) +
                                 arguments.removeAll(QStringLiteral("-hidden")) >
                             0;
    const QString addresses = arguments.join(QLatin1Char('\n'));

    VQApplicationService service;
    if (service.registerOnSessionBus() == VQApplicationService::Registration::AlreadyRunning) {
        QString error;
        QVariantList answer;
        if (!addresses.isEmpty() && !VQApplicationService::callRunningApplication(
                                        QStringLiteral("AddURLs"), {addresses}, &error, &answer))
            return fail(
                QCoreApplication::translate(
                    "VQShellCommands", "the running application did not take the addresses: %1")
                    .arg(error));
        if (!addresses.isEmpty())
            reportAddedURLs(answer.value(0).toInt(),
                            VQApplicationService::refusedOfReply(answer.value(1)));
        // Started at login while it runs already: it stays as it is.
        if (startHidden && addresses.isEmpty())
            return 0;
        if (!VQApplicationService::callRunningApplication(QStringLiteral("Activate"), {}, &error))
            return fail(
                QCoreApplication::translate("VQShellCommands",
                                            "Vantquill is already running but does not answer: %1")
                    .arg(error));
        std::puts(qPrintable(QCoreApplication::translate(
            "VQShellCommands", "Vantquill is already running; its window is shown.")));
        return 0;
    }

    // A logout or kill ends the run as closing the window does: the list is saved.
    const VQTerminationSignals terminationSignals;
    // Made before the checks that render, gone after them.
    VQPageRenderer renderer;
    VQAppController controller;
    controller.setService(&service);
    if (!controller.loadMainInterface())
        return fail(
            QCoreApplication::translate("VQShellCommands", "the main window cannot be loaded"));
    // Log In to Site… and Forget Logins, in the Watcher menu, for the one selected watcher.
    VQLoginCommands logins(renderer, controller.window(), [&controller]() -> QString {
        const QList<VQWatcherPtr> selected = controller.selectedWatchers();
        VQWatchersWorker* worker = controller.watchersWorker();
        if (selected.size() != 1 || !worker)
            return {};
        const std::lock_guard guard(worker->lock());
        return selected.first()->url();
    });
    logins.addTo(controller.window()->findChild<QMenu*>(QStringLiteral("watcherMenu")));
    // Started hidden (at login), the window waits in the tray; without a tray it shows, or
    // the user could not reach it.
    if (!startHidden || !controller.trayIcon() || !controller.trayIcon()->isVisible() ||
        !QSystemTrayIcon::isSystemTrayAvailable())
        controller.window()->show();
    // Refused addresses are counted in the status line.
    if (!addresses.isEmpty())
        service.addURLs(addresses);
    return app.exec();
}

int runCheckCommand(bool everyWatcher, bool notify)
{
    if (VQApplicationService::isApplicationRunning()) {
        // A timer's run gives way: the window checks now and notifies as after any of its
        // checks, so that the two never check at the same time.
        if (notify) {
            QString error;
            if (!VQApplicationService::callRunningApplication(QStringLiteral("CheckNow"), {},
                                                              &error))
                return fail(
                    QCoreApplication::translate(
                        "VQShellCommands", "the running application did not take the check: %1")
                        .arg(error));
            return 0;
        }
        // The running application checks and answers when its cycle ends, however long the
        // cycle takes.
        QString error;
        QVariantList answer;
        const QString method = everyWatcher ? QStringLiteral("CheckAllNowAndReport")
                                            : QStringLiteral("CheckNowAndReport");
        if (!VQApplicationService::callRunningApplication(method, {}, &error, &answer,
                                                          VQApplicationService::untilAnswered))
            return fail(
                QCoreApplication::translate("VQShellCommands",
                                            "the running application did not finish the check: %1")
                    .arg(error));
        // Titles and reasons from the running application: without escapes on a terminal.
        const QByteArray lines =
            VQTerminalText::forStream(answer.value(0).toString(), stdout).toUtf8();
        std::fwrite(lines.constData(), 1, size_t(lines.size()), stdout);
        std::fflush(stdout);
        const QByteArray failures =
            VQTerminalText::forStream(answer.value(1).toString(), stderr).toUtf8();
        std::fwrite(failures.constData(), 1, size_t(failures.size()), stderr);
        std::fflush(stderr);
        return failures.isEmpty() ? 0 : CheckFailedExitStatus;
    }

    VQPreferences::checkVersionAndPref();
    // The exit status follows the one save at the end.
    VQWatchersWorker worker(VQWatchersWorker::Mode::ExplicitSave);
    VQCheckCycle::Callbacks callbacks;
    QList<VQCheckNotifier::Page> changed;
    callbacks.didChange = [&worker, &changed](const VQWatcherPtr& watcher) {
        QString line;
        {
            const std::lock_guard guard(worker.lock());
            line = VQCheckReport::changedLine(watcher->title(), watcher->url());
            changed.append({watcher->title().isEmpty() ? watcher->url() : watcher->title(),
                            watcher->url(), watcher->isNew()});
        }
        // Whole, even past a NUL in a title; without escapes on a terminal.
        const QByteArray bytes = VQTerminalText::forStream(line, stdout).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    int failures = 0;
    callbacks.didFail = [&failures](const VQWatcherPtr&, const QString& title, const QString& url,
                                    const VQCheckOutcome& outcome) {
        ++failures;
        const QString line = VQCheckReport::failedLine(
            title, url, outcome.reasonText(VQCheckOutcome::Language::English));
        // Whole, even past a NUL in a title; without escapes on a terminal.
        const QByteArray bytes = VQTerminalText::forStream(line, stderr).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    };
    // Standard error already carries each failure in its own form; syslog still gets the line.
    VQCheckCycle::setFailureLogEcho(platform::LogEcho::SyslogOnly);
    VQCheckCycle::run(worker, callbacks, {},
                      everyWatcher ? VQCheckCycle::Scope::All : VQCheckCycle::Scope::Due);
    // A list that no check changed is what the file already holds.
    if (!worker.saveIfChanged())
        return fail(QCoreApplication::translate("VQShellCommands",
                                                "the watcher list could not be saved: %1")
                        .arg(worker.lastSaveError()));
    // The list is saved; it is not held (its lock file is taken only to save) while the
    // notification waits for its answer.
    if (notify)
        VQCheckNotifier(changed).run();
    return failures > 0 ? CheckFailedExitStatus : 0;
}

int runImportListCommand(const QString& path, std::optional<VQListFormat> format)
{
    if (VQApplicationService::isApplicationRunning())
        return fail(QCoreApplication::translate("VQShellCommands",
                                                "Vantquill is running: import with File > "
                                                "Import… in its window, or quit it and import "
                                                "again"));
    return runImportCommand(path, format);
}
