// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Import and export of the watcher list (File menu): operations of VQAppController.

#include "shell/VQAppController.h"

#include "engine/VQListExport.h"
#include "engine/VQListImport.h"
#include "shell/VQDisplayText.h"
#include "shell/VQWatcherListCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// The file dialogs' choices of format, in the order shown.
struct FormatChoice
{
    std::optional<VQListFormat> format; // absent: guessed from the file
    QString filter;
    QString suffix;
};

QList<FormatChoice> formatChoices(bool forImport)
{
    QList<FormatChoice> choices;
    if (forImport)
        choices.append({std::nullopt,
                        VQAppController::tr("Lists of pages (*.opml *.xml *.yaml *.yml *.txt)"),
                        {}});
    choices.append({VQListFormat::Opml, VQAppController::tr("OPML outlines (*.opml *.xml)"),
                    QStringLiteral("opml")});
    choices.append({VQListFormat::Urlwatch,
                    VQAppController::tr("urlwatch job lists (*.yaml *.yml)"),
                    QStringLiteral("yaml")});
    choices.append({VQListFormat::Text, VQAppController::tr("Addresses, one a line (*.txt)"),
                    QStringLiteral("txt")});
    if (forImport)
        choices.append({std::nullopt, VQAppController::tr("All files (*)"), {}});
    return choices;
}

QStringList filtersOf(const QList<FormatChoice>& choices)
{
    QStringList filters;
    for (const FormatChoice& choice : choices)
        filters.append(choice.filter);
    return filters;
}

const FormatChoice* choiceOfFilter(const QList<FormatChoice>& choices, const QString& filter)
{
    for (const FormatChoice& choice : choices)
        if (choice.filter == filter)
            return &choice;
    return nullptr;
}

} // namespace

VQAppController::ListTransfer VQAppController::importList(const QString& path,
                                                          std::optional<VQListFormat> format)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return {false, tr("There is no watcher list.")};
    // Read in full before the list is touched: bad input changes nothing.
    const VQListImport::Parsed parsed = VQListImport::parseFile(path, format);
    if (!parsed.ok())
        return {false, parsed.error};
    VQListImport::Appended appended;
    {
        const std::lock_guard guard(worker->lock());
        appended = VQListImport::appendTo(*worker, parsed.entries);
    }
    if (!appended.refusal.isEmpty())
        return {false, appended.refusal};
    VQWatcherListCommand::Placed placed;
    for (qsizetype i = 0; i < appended.watchers.size(); ++i)
        placed.append({appended.firstRow + qint32(i), appended.watchers.at(i)});
    // Reloads the table, saves soon, makes the import one undoable step and checks the new
    // watchers at once.
    watchersWereAdded(placed, tr("Import Watchers"));
    return {true, VQListImport::summary(parsed, appended)};
}

VQAppController::ListTransfer VQAppController::exportList(const QString& path,
                                                          VQListFormat format) const
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return {false, tr("There is no watcher list.")};
    QList<VQListEntry> entries;
    {
        const std::lock_guard guard(worker->lock());
        entries = VQListExport::entriesOf(*worker);
    }
    QString error;
    if (!VQListExport::writeFile(path, entries, format, &error))
        return {false, error};
    return {true, tr("Exported %n watcher(s) to %1.", nullptr, int(entries.size()))
                      .arg(QDir::toNativeSeparators(path))};
}

void VQAppController::importListAction(QObject*)
{
    const QList<FormatChoice> choices = formatChoices(true);
    QString filter = choices.first().filter;
    const QString path =
        QFileDialog::getOpenFileName(window(), tr("Import Watchers"), QDir::homePath(),
                                     filtersOf(choices).join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    const FormatChoice* choice = choiceOfFilter(choices, filter);
    const ListTransfer result = importList(path, choice ? choice->format : std::nullopt);
    reportListTransfer(result, tr("Import Watchers"),
                       result.ok ? tr("The list was imported.")
                                 : tr("%1 cannot be imported.").arg(QFileInfo(path).fileName()));
}

void VQAppController::exportListAction(QObject*)
{
    const QList<FormatChoice> choices = formatChoices(false);
    QString filter = choices.first().filter;
    QString path = QFileDialog::getSaveFileName(
        window(), tr("Export Watchers"), QDir::home().filePath(QStringLiteral("watchers.opml")),
        filtersOf(choices).join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    const FormatChoice* choice = choiceOfFilter(choices, filter);
    const VQListFormat format = choice && choice->format ? *choice->format : VQListFormat::Opml;
    if (choice && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + choice->suffix;
    const ListTransfer result = exportList(path, format);
    reportListTransfer(result, tr("Export Watchers"),
                       result.ok ? tr("The list was exported.")
                                 : tr("The list cannot be exported."));
}

void VQAppController::reportListTransfer(const ListTransfer& result, const QString& title,
                                         const QString& text)
{
    if (result.ok)
        showStatus(VQDisplayText::elided(result.message));
    QMessageBox box(result.ok ? QMessageBox::Information : QMessageBox::Warning, title, text,
                    QMessageBox::Ok, window());
    // File names and parser messages come from outside.
    box.setInformativeText(result.message);
    VQDisplayText::makePlain(&box);
    box.exec();
}
