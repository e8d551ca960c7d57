// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A real application controller with its main window on the offscreen platform, a list the
// test chooses, and a recorder for the pages handed to the browser.

#include "engine/VQWatcher.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQAppController.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QMainWindow>
#include <QObject>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <memory>

namespace vqtest {

// Receives what QDesktopServices::openUrl would hand to the browser or the file opener.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "javascript", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "javascript", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

inline VQWatcherPtr watcher(const QString& name, int status = VQWatcher::StatusSeen)
{
    auto made = std::make_shared<VQWatcher>(QStringLiteral("http://%1.test/").arg(name), name);
    made->setStatus(status);
    return made;
}

struct ControllerFixture
{
    std::unique_ptr<VQAppController> controller;

    // A controller whose list holds exactly these watchers; its main window is shown.
    bool make(const QList<VQWatcherPtr>& watchers)
    {
        controller = std::make_unique<VQAppController>();
        controller->setTerminationHandler([] {});
        controller->setSaveDelay(20);
        if (!controller->loadMainInterface())
            return false;
        setList(watchers);
        controller->window()->resize(700, 500);
        controller->window()->show();
        return QTest::qWaitForWindowExposed(controller->window());
    }

    void setList(const QList<VQWatcherPtr>& watchers)
    {
        VQWatchersWorker* worker = controller->watchersWorker();
        {
            const std::lock_guard guard(worker->lock());
            while (worker->watchersCount() > 0)
                worker->removeWorkerAtIndex(0);
            for (const VQWatcherPtr& w : watchers)
                worker->insertWatcher(w, worker->watchersCount());
        }
        controller->reloadData();
    }

    // The titles in list order.
    QStringList titles() const
    {
        QStringList result;
        VQWatchersWorker* worker = controller->watchersWorker();
        const std::lock_guard guard(worker->lock());
        for (int i = 0; i < worker->watchersCount(); ++i)
            result.append(worker->watcherAtIndex(i)->title());
        return result;
    }

    VQWatcherPtr at(int index) const
    {
        VQWatchersWorker* worker = controller->watchersWorker();
        const std::lock_guard guard(worker->lock());
        return worker->watcherAtIndex(index);
    }

    QAbstractItemModel* model() const { return controller->watcherTableView()->model(); }
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model()->data(model()->index(row, column), role);
    }
    void select(int row) const { controller->watcherTableView()->selectRow(row); }

    // The list as a new reader finds it in the file.
    static QStringList storedTitles()
    {
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        QStringList result;
        const std::lock_guard guard(reader.lock());
        for (int i = 0; i < reader.watchersCount(); ++i)
            result.append(reader.watcherAtIndex(i)->title());
        return result;
    }
};

} // namespace vqtest
