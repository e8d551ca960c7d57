// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Import and export of the watcher list (File menu): operations of VQAppController.

#include "shell/VQAppController.h"

#include "engine/VQListExport.h"
#include "engine/VQListImport.h"
#include "shell/VQDisplayText.h"
#include "shell/VQWatcherListCommand.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

namespace {

// The file dialogs' choices of format, in the order shown.
struct FormatChoice
{
    std::optional<VQListFormat> format; // absent: guessed from the file
    // Serves as a key as well as a label: the dialog hands back the chosen filter's text, and
    // choiceOfFilter finds the format by comparing it. Two choices with the same text could not be
    // told apart.
    QString filter;
};

// The order matters, since both actions preselect the first entry. For import that is the one that
// lets the format be guessed; for export it is OPML, which suits the suggested file name. Choices
// without a format are offered for import only.
QList<FormatChoice> formatChoices(bool forImport)
{
    QList<FormatChoice> choices;
    if (forImport)
        choices.append({std::nullopt,
                        VQAppController::tr("Lists of pages (*.opml *.xml *.yaml *.yml *.txt)")});
    choices.append({VQListFormat::Opml, VQAppController::tr("OPML outlines (*.opml *.xml)")});
    choices.append(
        {VQListFormat::Urlwatch, VQAppController::tr("urlwatch job lists (*.yaml *.yml)")});
    choices.append({VQListFormat::Text, VQAppController::tr("Addresses, one a line (*.txt)")});
    if (forImport)
        choices.append({std::nullopt, VQAppController::tr("All files (*)")});
    return choices;
}

QStringList filtersOf(const QList<FormatChoice>& choices)
{
    QStringList filters;
    for (const FormatChoice& choice : choices)
        filters.append(choice.filter);
    return filters;
}

// The result points into choices, so it is good only while that list lives unchanged. Null means
// the filter is unknown; import then guesses the format and export falls back to OPML.
const FormatChoice* choiceOfFilter(const QList<FormatChoice>& choices, const QString& filter)
{
    for (const FormatChoice& choice : choices)
        if (choice.filter == filter)
            return &choice;
    return nullptr;
}

} // namespace

// Reads and applies in one call, returning only when both are done; importListInBackground is the
// way that keeps the window responsive. The list is checked here first so that no file is read in
// vain.
VQAppController::ListTransfer VQAppController::importList(const QString& path,
                                                          std::optional<VQListFormat> format)
{
    if (!watchersWorker())
        return {false, tr("There is no watcher list.")};
    // Read in full before the list is touched: bad input changes nothing.
    return applyImport(VQListImport::parseFile(path, format));
}

// Both ways of importing end here. The list is looked up anew because it may have gone while a
// file was being read. Each failure returns before anything is placed, with a message ready to
// show.
VQAppController::ListTransfer VQAppController::applyImport(const VQListImport::Parsed& parsed)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return {false, tr("There is no watcher list.")};
    // Tested before ok, so a cancelled reading is reported as cancelled whatever else it holds,
    // and entries read in full are still dropped.
    if (parsed.cancelled)
        return {false, tr("The import was cancelled; nothing was added.")};
    if (!parsed.ok())
        return {false, parsed.error};
    VQListImport::Appended appended;
    {
        // One hold of the lock covers the whole append, so the new watchers stand together and
        // their rows can be counted from firstRow: with firstRow 12 and three watchers, 12, 13 and
        // 14.
        const std::lock_guard guard(worker->lock());
        appended = VQListImport::appendTo(*worker, parsed.entries);
    }
    if (!appended.refusal.isEmpty())
        return {false, appended.refusal};
    VQWatcherListCommand::Placed placed;
    for (qsizetype i = 0; i < appended.watchers.size(); ++i)
        placed.append({appended.firstRow + qint32(i), appended.watchers.at(i)});
    // The import appends under the list's lock, which announces nothing: the table reads the
    // new rows here, and the list is saved soon.
    reloadData();
    scheduleSave();
    // Makes the import one undoable step and checks the new watchers at once.
    watchersWereAdded(placed, tr("Import Watchers"));
    return {true, VQListImport::summary(parsed, appended)};
}

// Copies the entries under the lock and writes the file after releasing it, so a slow disk does
// not hold up others who need the list.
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
    return {true, tr("Exported %n watcher(s) to %1 as %2.", nullptr, int(entries.size()))
                      .arg(QDir::toNativeSeparators(path), displayNameOfListFormat(format))};
}

void VQAppController::importListAction(QObject*)
{
    const QList<FormatChoice> choices = formatChoices(true);
    // Goes in as the preselected filter and comes back as the one the user chose.
    QString filter = choices.first().filter;
    const QString path =
        QFileDialog::getOpenFileName(window(), tr("Import Watchers"), QDir::homePath(),
                                     filtersOf(choices).join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    const FormatChoice* choice = choiceOfFilter(choices, filter);
    importListInBackground(path, choice ? choice->format : std::nullopt);
}

// Starts the job and returns; the outcome arrives through importFinished. With showResult false no
// message box follows, and the signal alone carries the result.
void VQAppController::importListInBackground(const QString& path,
                                             std::optional<VQListFormat> format, bool showResult)
{
    // The job pointer doubles as the mark of a running import, so there is one at a time. The
    // refused request is answered through the same signal.
    if (m_importJob) {
        emit importFinished(false, tr("Another import is still running."));
        return;
    }
    m_importJob = std::make_unique<VQListImportJob>(path, format);
    VQListImportJob* job = m_importJob.get();
    // Shown only when the reading takes a while; Cancel stops the reading, not the window.
    auto* progress = new QProgressDialog(window());
    // The file's name comes from outside: plain text.
    auto* label = new QLabel(progress);
    VQDisplayText::makePlain(label);
    progress->setLabel(label);
    progress->setLabelText(tr("Reading %1…").arg(QFileInfo(path).fileName()));
    progress->setCancelButtonText(tr("Cancel"));
    // The bar counts in thousandths, whatever the file's size: 300 done of 1200 gives 250. A total
    // that is not yet known shows as 0, which also avoids dividing by zero.
    progress->setRange(0, 1000);
    progress->setWindowTitle(tr("Import Watchers"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(400);
    // A full bar must not close or reset the dialog by itself: the result may still be on its way.
    // The finished handler removes it.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setValue(0);
    m_importProgress = progress;
    // Belongs to the progress dialog and is deleted with it, so the polling needs no cleanup of
    // its own.
    auto* ticker = new QTimer(progress);
    ticker->setInterval(100);
    connect(ticker, &QTimer::timeout, progress, [job, progress] {
        const qint64 total = job->total();
        progress->setValue(total > 0 ? int(job->done() * 1000 / total) : 0);
    });
    // Cancel only asks the job to stop. Cleaning up is left to the finished handler, which sees
    // isCancelled and lets applyImport add nothing.
    connect(progress, &QProgressDialog::canceled, job, &VQListImportJob::cancel);
    connect(job, &VQListImportJob::finished, this, [this, path, showResult] {
        // The result is copied out before the job is given up, since nothing may read it
        // afterwards.
        VQListImport::Parsed parsed = m_importJob->result();
        // Cancelled after the reading ended but before its result arrived: still nothing.
        if (m_importJob->isCancelled())
            parsed.cancelled = true;
        // The job is the sender: it goes once its signal has returned.
        m_importJob.release()->deleteLater();
        if (m_importProgress)
            m_importProgress->deleteLater();
        // By now m_importJob is empty, so a listener of importFinished can start another import.
        // The signal goes out before any message box, which would otherwise hold it back until the
        // user closed it.
        const ListTransfer result = applyImport(parsed);
        emit importFinished(result.ok, result.message);
        // The user knows of the cancelling, so the status line is enough, even with showResult
        // set.
        if (parsed.cancelled) {
            showStatus(result.message);
            return;
        }
        if (showResult)
            reportListTransfer(result, tr("Import Watchers"),
                               result.ok
                                   ? tr("The list was imported.")
                                   : tr("%1 cannot be imported.").arg(QFileInfo(path).fileName()));
    });
    ticker->start();
    // Started only after the signals are connected, so that even a very short reading cannot
    // finish unheard.
    job->start();
}

void VQAppController::exportListAction(QObject*)
{
    const QList<FormatChoice> choices = formatChoices(false);
    QString filter = choices.first().filter;
    const QString path = QFileDialog::getSaveFileName(
        window(), tr("Export Watchers"), QDir::home().filePath(QStringLiteral("watchers.opml")),
        filtersOf(choices).join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    const FormatChoice* choice = choiceOfFilter(choices, filter);
    // The name's extension decides over the file type chosen in the dialog.
    const VQListExportTarget target =
        listExportTarget(path, choice && choice->format ? *choice->format : VQListFormat::Opml);
    // The path and format are both taken from target rather than from the dialog, as the two were
    // settled together.
    const ListTransfer result = exportList(target.path, target.format);
    reportListTransfer(result, tr("Export Watchers"),
                       result.ok ? tr("The list was exported.")
                                 : tr("The list cannot be exported."));
}

// Success also leaves a shortened message in the status line, where it remains after the box is
// closed; a failure appears in the box only. The call blocks until the user closes the box.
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
