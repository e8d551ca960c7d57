// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListTransferCommands.h"

#include "engine/VQCommandFailure.h"
#include "engine/VQListExport.h"
#include "engine/VQListImport.h"
#include "engine/VQTerminalText.h"
#include "engine/VQWatchersWorker.h"

#include <QCoreApplication>

#include <cstdio>

// Moves watchers between the stored list and a file. Import parses first, then appends through a
// worker and saves once; export copies the entries out of a read-only worker and writes the copy
// to standard output or to a file. Failures go out through fail(), whose value becomes the
// command's result.
int runImportCommand(const QString& path, std::optional<VQListFormat> format)
{
    // Parsed before the list is touched: bad input changes nothing.
    const VQListImport::Parsed parsed = VQListImport::parseFile(path, format);
    if (!parsed.ok())
        return fail(QCoreApplication::translate("VQHeadlessCommands", "cannot import %1: %2")
                        .arg(path, parsed.error));
    // The exit status follows this one save: the worker does not try again when it goes.
    VQWatchersWorker worker(VQWatchersWorker::Mode::ExplicitSave);
    // Takes worker.lock() itself, so the lock must not be held here.
    const VQListImport::Appended appended = VQListImport::appendAnnounced(worker, parsed.entries);
    if (!appended.refusal.isEmpty())
        return fail(QCoreApplication::translate("VQHeadlessCommands", "cannot import %1: %2")
                        .arg(path, appended.refusal));
    // When every address was already listed there is nothing to save, and the command still
    // succeeds.
    if (appended.added > 0 && !worker.save())
        return fail(QCoreApplication::translate("VQHeadlessCommands",
                                                "the watcher list could not be saved: %1")
                        .arg(worker.lastSaveError()));
    std::printf("%s\n", VQListImport::summary(parsed, appended).toUtf8().constData());
    return 0;
}

int runExportCommand(const QString& path, VQListFormat format)
{
    VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
    // Only an unreadable list stops the export; with any other load result it goes on with the
    // entries the worker holds.
    if (worker.loadResult() == VQWatchersWorker::LoadResult::Unreadable)
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "the watcher list cannot be read"));
    QList<VQListEntry> entries;
    {
        // Held just for the copy, so slow output does not keep the list locked.
        const std::lock_guard guard(worker.lock());
        entries = VQListExport::entriesOf(worker);
    }
    if (VQListExport::namesStandardOutput(path)) {
        // Titles and addresses from outside: without escapes on a terminal.
        const QByteArray data = VQTerminalText::isTerminal(stdout)
                                    ? VQTerminalText::withoutControls(
                                          QString::fromUtf8(VQListExport::write(entries, format)))
                                          .toUtf8()
                                    : VQListExport::write(entries, format);
        // A short write counts as failure. The flush brings out errors on bytes still buffered,
        // which would otherwise surface only after 0 was returned.
        if (std::fwrite(data.constData(), 1, size_t(data.size()), stdout) != size_t(data.size()) ||
            std::fflush(stdout) != 0)
            return fail(
                QCoreApplication::translate("VQHeadlessCommands", "could not write the list"));
        // No closing message here: standard output carries the list itself, and an extra line
        // would end up in it.
        return 0;
    }
    QString error;
    if (!VQListExport::writeFile(path, entries, format, &error))
        return fail(error);
    // translate() fills in %n first. The two-argument arg() then replaces %1 and %2 in one pass,
    // so a path such as a%2b.opml keeps its own "%2".
    const QString done =
        QCoreApplication::translate("VQHeadlessCommands", "Exported %n watcher(s) to %1 as %2",
                                    nullptr, int(entries.size()))
            .arg(path, displayNameOfListFormat(format));
    std::printf("%s\n", done.toUtf8().constData());
    return 0;
}
