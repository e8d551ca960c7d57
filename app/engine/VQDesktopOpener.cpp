// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQDesktopOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

// xdg-open's exit status when no tool for the address is found: no browser.
constexpr int openerFoundNoTool = 3;

void say(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

} // namespace

namespace VQDesktopOpener {

bool openWebPage(const QUrl& url, QString* reason)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        say(reason,
            QCoreApplication::translate("VQDesktopOpener", "no web browser found (xdg-open is not "
                                                           "installed)"));
        return false;
    }
    QProcess process;
    // Whatever the opener or a browser it runs prints goes where ours goes, so that no pipe
    // of ours fills up or breaks under a browser that lives on.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(opener, {url.toString(QUrl::FullyEncoded)});
    if (!process.waitForStarted()) {
        say(reason, QCoreApplication::translate("VQDesktopOpener", "xdg-open cannot be run: %1")
                        .arg(process.errorString()));
        return false;
    }
    // Still running, it waits for the browser it started: the page is open. Ending it here
    // leaves the browser running.
    if (!process.waitForFinished(answerWaitMs))
        return true;
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == openerFoundNoTool)
        say(reason, QCoreApplication::translate("VQDesktopOpener", "no web browser found"));
    else
        say(reason,
            QCoreApplication::translate("VQDesktopOpener", "xdg-open failed (exit status %1)")
                .arg(process.exitCode()));
    return false;
}

} // namespace VQDesktopOpener
