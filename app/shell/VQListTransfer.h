// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQListFormat.h"
#include "engine/VQListImport.h"
#include "engine/VQListImportJob.h"
#include "shell/VQWatcherListCommand.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;
class VQWatchersWorker;

// Import and export of the watcher list (File > Import… and Export…): a file dialog with a
// choice of format, the reading of another tool's list file (on a thread of its own behind a
// progress dialog that can cancel it), the writing of the list in one of those formats, and a
// box that says what happened. UI thread.
class VQListTransfer : public QObject
{
    Q_OBJECT

public:
    // What an import or export did, in one line for the person who asked.
    struct Result
    {
        bool ok = false;
        QString message;
    };
    // What the transfer needs of the window.
    struct Context
    {
        // The list; null once it is gone.
        std::function<VQWatchersWorker*()> list;
        // The window the dialogs belong to (may be null).
        std::function<QWidget*()> window;
        std::function<void(const QString& text)> showStatus;
        // Watchers an import appended to the list (announced by the list), with their rows, to
        // be one undoable step under actionName.
        std::function<void(const VQWatcherListCommand::Placed& placed, const QString& actionName)>
            appended;
    };

    explicit VQListTransfer(Context context, QObject* parent = nullptr);

    void importListAction();
    void exportListAction();
    // Appends the pages of another tool's list file (the format guessed when absent) as new
    // watchers, skipping addresses the list holds; bad input changes nothing.
    Result importList(const QString& path, std::optional<VQListFormat> format = {});
    // The same with the file read on a thread of its own behind a progress dialog that can
    // cancel it; the window stays responsive. The box that says what happened follows when
    // showResult is set; importFinished() comes in any case, once the import is over.
    void importListInBackground(const QString& path, std::optional<VQListFormat> format,
                                bool showResult = true);
    // The import running in the background, if any.
    VQListImportJob* runningImport() const { return m_importJob.get(); }
    Result exportList(const QString& path, VQListFormat format) const;
    // Appends what a parse of a list file read (the second half of importList).
    Result applyImport(const VQListImport::Parsed& parsed);

Q_SIGNALS:
    // An import in the background is over: what it did, or why it did nothing (cancelled too).
    void importFinished(bool ok, const QString& message);

private:
    VQWatchersWorker* list() const { return m_context.list ? m_context.list() : nullptr; }
    QWidget* window() const { return m_context.window ? m_context.window() : nullptr; }
    void reportListTransfer(const Result& result, const QString& title, const QString& text);

    Context m_context;
    std::unique_ptr<VQListImportJob> m_importJob;
    QPointer<QProgressDialog> m_importProgress;
};
