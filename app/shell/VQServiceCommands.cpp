// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQShellCommands.h"

#include "shell/VQApplicationService.h"

#include "engine/VQCommandFailure.h"
#include "engine/VQHeadlessCommands.h"
#include "engine/VQTerminalText.h"
#include "engine/VQWatcherSettingsChange.h"
#include "engine/VQWatchersWorker.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// The running application takes the text; without one the stored list does. The file is not
// touched while the application runs, since it keeps the list in memory and would write its
// own version over it.
int addUrls(const QString& text)
{
    if (!VQApplicationService::isApplicationRunning())
        return addUrlsToStoredList(text);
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
    QTextStream input(stdin);
    return addUrls(input.readAll());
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
