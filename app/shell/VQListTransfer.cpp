// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQListTransfer.h"

#include "engine/VQListExport.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQDisplayText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <mutex>

namespace {

// The file dialogs' choices of format, in the order shown.
struct FormatChoice
{
    std::optional<VQListFormat> format; // absent: guessed from the file
    QString filter;
};

// Builds the list both dialogs show. The first entry is the one the callers preselect, so the
// order matters. An import gets five entries, the first and the last without a format of their
// own; an export gets only the three real formats, since there is no file content to guess from.
QList<FormatChoice> formatChoices(bool forImport)
{
    QList<FormatChoice> choices;
    if (forImport)
        choices.append({std::nullopt, QCoreApplication::translate(
                                          "VQAppController",
                                          "Lists of pages (*.opml *.xml *.yaml *.yml *.txt)")});
    choices.append({VQListFormat::Opml, QCoreApplication::translate(
                                            "VQAppController", "OPML outlines (*.opml *.xml)")});
    choices.append(
        {VQListFormat::Urlwatch,
         QCoreApplication::translate("VQAppController", "urlwatch job lists (*.yaml *.yml)")});
    choices.append({VQListFormat::Text, QCoreApplication::translate(
                                            "VQAppController", "Addresses, one a line (*.txt)")});
    if (forImport)
        choices.append(
            {std::nullopt, QCoreApplication::translate("VQAppController", "All files (*)")});
    return choices;
}

// Takes the filter texts over unchanged and in order, because choiceOfFilter() later finds the
// entry by comparing the whole text the dialog hands back.
QStringList filtersOf(const QList<FormatChoice>& choices)
{
    QStringList filters;
    for (const FormatChoice& choice : choices)
        filters.append(choice.filter);
    return filters;
}

// The answer points into choices, so that list must outlive it. Null means that no entry has
// exactly this text, and each caller has its own fallback for that.
const FormatChoice* choiceOfFilter(const QList<FormatChoice>& choices, const QString& filter)
{
    for (const FormatChoice& choice : choices)
        if (choice.filter == filter)
            return &choice;
    return nullptr;
}

} // namespace

// Any function in the context may be left empty: list() and window() then answer null, and the
// other two are tested before each call.
VQListTransfer::VQListTransfer(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{}

VQListTransfer::Result VQListTransfer::importList(const QString& path,
                                                  std::optional<VQListFormat> format)
{
    // Checked before the file is read, so that nothing is parsed in vain; applyImport() checks
    // again because a background import reaches it without passing through here.
    if (!list())
        return {false, QCoreApplication::translate("VQAppController", "There is no watcher list.")};
    // Read in full before the list is touched: bad input changes nothing.
    return applyImport(VQListImport::parseFile(path, format));
}

// Both ways of importing end here, on the UI thread. Each early return comes before the window is
// told of new watchers, so a cancelled, unreadable or refused import leaves no undoable step
// behind.
VQListTransfer::Result VQListTransfer::applyImport(const VQListImport::Parsed& parsed)
{
    VQWatchersWorker* worker = list();
    if (!worker)
        return {false, QCoreApplication::translate("VQAppController", "There is no watcher list.")};
    // Comes before the error check, so that a cancelled parse is reported as cancelled whatever
    // else it holds.
    if (parsed.cancelled)
        return {false, QCoreApplication::translate("VQAppController",
                                                   "The import was cancelled; nothing was added.")};
    if (!parsed.ok())
        return {false, parsed.error};
    // The table, the saving and the badge follow the list's announcement of the new rows.
    const VQListImport::Appended appended = VQListImport::appendAnnounced(*worker, parsed.entries);
    if (!appended.refusal.isEmpty())
        return {false, appended.refusal};
    VQWatcherListCommand::Placed placed;
    // The new watchers sit in consecutive rows from firstRow on: with firstRow 12 and three
    // watchers, the rows are 12, 13 and 14.
    for (qsizetype i = 0; i < appended.watchers.size(); ++i)
        placed.append({appended.firstRow + qint32(i), appended.watchers.at(i)});
    // The window makes the import one undoable step and checks the new watchers.
    if (m_context.appended)
        m_context.appended(placed,
                           QCoreApplication::translate("VQAppController", "Import Watchers"));
    return {true, VQListImport::summary(parsed, appended)};
}

// Works in two steps: the entries are copied out under the list's lock, then the file is written
// from the copy.
VQListTransfer::Result VQListTransfer::exportList(const QString& path, VQListFormat format) const
{
    VQWatchersWorker* worker = list();
    if (!worker)
        return {false, QCoreApplication::translate("VQAppController", "There is no watcher list.")};
    QList<VQListEntry> entries;
    {
        // The inner block ends the lock before writeFile(), so a slow disk does not hold up other
        // threads that need the list.
        const std::lock_guard guard(worker->lock());
        entries = VQListExport::entriesOf(*worker);
    }
    QString error;
    if (!VQListExport::writeFile(path, entries, format, &error))
        return {false, error};
    // translate() fills in %n with the count. The two-argument arg() then replaces %1 and %2 in
    // one pass, so a path that itself contains "%2" comes through unchanged.
    return {true,
            QCoreApplication::translate("VQAppController", "Exported %n watcher(s) to %1 as %2.",
                                        nullptr, int(entries.size()))
                .arg(QDir::toNativeSeparators(path), displayNameOfListFormat(format))};
}

void VQListTransfer::importListAction()
{
    const QList<FormatChoice> choices = formatChoices(true);
    // Passed to the dialog by address: it preselects this filter going in and holds the person's
    // choice coming out.
    QString filter = choices.first().filter;
    const QString path = QFileDialog::getOpenFileName(
        window(), QCoreApplication::translate("VQAppController", "Import Watchers"),
        QDir::homePath(), filtersOf(choices).join(QStringLiteral(";;")), &filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const FormatChoice* choice = choiceOfFilter(choices, filter);
    // Without a matching choice, or with one of the two entries that have no format, the format is
    // guessed from the file.
    importListInBackground(path, choice ? choice->format : std::nullopt);
}

// Sets up the job, its progress dialog and a polling timer, then returns at once; the rest happens
// in the handler of the job's finished signal. m_importJob is set for exactly as long as an import
// is under way, which is how a second one is recognised.
void VQListTransfer::importListInBackground(const QString& path, std::optional<VQListFormat> format,
                                            bool showResult)
{
    // The refusal goes out through the same signal as a real result, before this call returns, and
    // the running import carries on. A listener can therefore get this message while the first
    // import is still to report.
    if (m_importJob) {
        Q_EMIT importFinished(false, QCoreApplication::translate(
                                         "VQAppController", "Another import is still running."));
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
    progress->setLabelText(QCoreApplication::translate("VQAppController", "Reading %1…")
                               .arg(QFileInfo(path).fileName()));
    progress->setCancelButtonText(QCoreApplication::translate("VQAppController", "Cancel"));
    progress->setRange(0, 1000);
    progress->setWindowTitle(QCoreApplication::translate("VQAppController", "Import Watchers"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(400);
    // With auto-close and auto-reset on, the dialog would reset and hide itself on reaching 1000,
    // although the job may not have reported yet. The finished handler takes it down instead.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setValue(0);
    // A guarded pointer, since the dialog is a child of the window and may be destroyed with it
    // before the job ends.
    m_importProgress = progress;
    // Being a child of the dialog, the timer stops for good when the dialog is deleted.
    auto* ticker = new QTimer(progress);
    ticker->setInterval(100);
    connect(ticker, &QTimer::timeout, progress, [job, progress] {
        const qint64 total = job->total();
        // Scales to the dialog's 0 to 1000 range: 250 done of 2000 gives 125. Multiplying first
        // keeps the integer division from cutting every unfinished value to 0, and a total of 0
        // shows no progress instead of dividing by zero.
        progress->setValue(total > 0 ? int(job->done() * 1000 / total) : 0);
    });
    // Cancelling only asks the job to stop; the cleanup and the message still wait for its
    // finished signal.
    connect(progress, &QProgressDialog::canceled, job, &VQListImportJob::cancel);
    connect(job, &VQListImportJob::finished, this, [this, path, showResult] {
        // Kept in a local variable because the job is given up a few lines below, while the result
        // is needed to the end of the handler.
        VQListImport::Parsed parsed = m_importJob->result();
        // Cancelled after the reading ended but before its result arrived: still nothing.
        if (m_importJob->isCancelled())
            parsed.cancelled = true;
        // The job is the sender: it goes once its signal has returned.
        m_importJob.release()->deleteLater();
        if (m_importProgress)
            m_importProgress->deleteLater();
        const Result result = applyImport(parsed);
        // Sent before the box below, which blocks until it is dismissed. As m_importJob is already
        // empty, a listener may start the next import from here.
        Q_EMIT importFinished(result.ok, result.message);
        // The person who cancelled knows why nothing came, so a line in the status bar replaces
        // the box, whatever showResult says.
        if (parsed.cancelled) {
            if (m_context.showStatus)
                m_context.showStatus(result.message);
            return;
        }
        if (showResult)
            reportListTransfer(
                result, QCoreApplication::translate("VQAppController", "Import Watchers"),
                result.ok ? QCoreApplication::translate("VQAppController", "The list was imported.")
                          : QCoreApplication::translate("VQAppController", "%1 cannot be imported.")
                                .arg(QFileInfo(path).fileName()));
    });
    ticker->start();
    // Started last, when every connection is in place, so that its finished signal cannot be
    // missed.
    job->start();
}

void VQListTransfer::exportListAction()
{
    const QList<FormatChoice> choices = formatChoices(false);
    QString filter = choices.first().filter;
    // The suggested name carries the extension of the first filter, OPML, which is also the one
    // preselected.
    const QString path = QFileDialog::getSaveFileName(
        window(), QCoreApplication::translate("VQAppController", "Export Watchers"),
        QDir::home().filePath(QStringLiteral("watchers.opml")),
        filtersOf(choices).join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    const FormatChoice* choice = choiceOfFilter(choices, filter);
    // The name's extension decides over the file type chosen in the dialog.
    const VQListExportTarget target =
        listExportTarget(path, choice && choice->format ? *choice->format : VQListFormat::Opml);
    // Path and format both come from the target, so that the file written and its format agree
    // with what listExportTarget() decided.
    const Result result = exportList(target.path, target.format);
    reportListTransfer(
        result, QCoreApplication::translate("VQAppController", "Export Watchers"),
        result.ok ? QCoreApplication::translate("VQAppController", "The list was exported.")
                  : QCoreApplication::translate("VQAppController", "The list cannot be exported."));
}

// Shared end of import and export. A success also goes to the status bar, shortened to fit, while
// the box carries the message in full; a failure shows in the box alone. Returns only when the box
// is dismissed.
void VQListTransfer::reportListTransfer(const Result& result, const QString& title,
                                        const QString& text)
{
    if (result.ok)
        if (m_context.showStatus)
            m_context.showStatus(VQDisplayText::elided(result.message));
    QMessageBox box(result.ok ? QMessageBox::Information : QMessageBox::Warning, title, text,
                    QMessageBox::Ok, window());
    // File names and parser messages come from outside.
    box.setInformativeText(result.message);
    VQDisplayText::makePlain(&box);
    box.exec();
}
