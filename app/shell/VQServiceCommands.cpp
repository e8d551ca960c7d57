// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQServiceCommands.h"

#include "shell/VQApplicationService.h"

#include "engine/VQCommandFailure.h"
#include "engine/VQListCommands.h"
#include "engine/VQTerminalText.h"
#include "engine/VQWatcherSettingsChange.h"
#include "engine/VQWatchersWorker.h"

#include "engine/VQListLimits.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The running application takes the text; without one the stored list does. The file is not
// touched while the application runs, since it keeps the list in memory and would write its
// own version over it.
int addUrls(const QString& text)
{
    if (!VQApplicationService::isApplicationRunning())
        return addUrlsToStoredList(text);
    // Refused here, before the running application is asked at all.
    if (text.size() > VQListLimits::current().maxRequestTextLength)
        return fail(VQWatchersWorker::textTooLargeRefusal());
    QString error;
    QVariantList answer;
    if (!VQApplicationService::callRunningApplication(QStringLiteral("AddURLs"), {text}, &error,
                                                      &answer))
        return fail(QCoreApplication::translate(
                        "VQShellCommands", "the running application did not take the addresses: %1")
                        .arg(error));
    // What the window did, told as the command tells it alone.
    return reportAddedURLs(answer.value(0).toInt(),
                           VQApplicationService::refusedOfReply(answer.value(1)));
}

} // namespace

int runAddUrlsCommand()
{
    // Read in pieces and no further than any text a request may hold (four bytes of UTF-8 per
    // character at most): endless input is refused without being kept.
    const qint64 most = qint64(VQListLimits::current().maxRequestTextLength) * 4;
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(
            QCoreApplication::translate("VQShellCommands", "standard input cannot be read"));
    QByteArray data;
    for (;;) {
        const QByteArray piece = input.read(64 * 1024);
        if (piece.isEmpty())
            break;
        data += piece;
        if (data.size() > most)
            return fail(VQWatchersWorker::textTooLargeRefusal());
    }
    return addUrls(QString::fromUtf8(data));
}

int runAddSelectionCommand()
{
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard)
        return fail(QCoreApplication::translate("VQShellCommands",
                                                "no display to read the selection from"));
    QString text;
    if (clipboard->supportsSelection())
        text = clipboard->text(QClipboard::Selection);
    if (text.isEmpty())
        text = clipboard->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return fail(QCoreApplication::translate(
            "VQShellCommands", "nothing is selected and the clipboard holds no text"));
    return addUrls(text);
}

int runConfigureCommand(qint32 index, const VQWatcherSettingsChange& change)
{
    if (!VQApplicationService::isApplicationRunning())
        return configureStoredWatcher(index, change);
    QString error;
    QVariantList answer;
    if (!VQApplicationService::callRunningApplication(QStringLiteral("Configure"),
                                                      {QString::number(index), change.toText()},
                                                      &error, &answer))
        return fail(QCoreApplication::translate(
                        "VQShellCommands", "the running application did not take the change: %1")
                        .arg(error));
    const QString refusal = answer.value(0).toString();
    if (!refusal.isEmpty())
        return fail(refusal);
    std::puts(qPrintable(
        VQTerminalText::forStream(configuredLine(index, answer.value(1).toString()), stdout)));
    std::fflush(stdout);
    return 0;
}
