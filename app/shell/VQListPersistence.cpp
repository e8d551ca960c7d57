// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQListPersistence.h"

#include "engine/VQFileManagement.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQUiHandOver.h"

#include <QFileSystemWatcher>
#include <QTimer>

VQListPersistence::VQListPersistence(VQWatchersWorker& list, QObject* parent)
    : QObject(parent), m_list(list)
{
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(2000);
    connect(m_saveTimer, &QTimer::timeout, this, &VQListPersistence::saveInBackground);
    // Another process (a command, a second machine through a synced folder) may write the
    // list: the folder is watched, since the file is replaced rather than written in place.
    m_mergeTimer = new QTimer(this);
    m_mergeTimer->setSingleShot(true);
    m_mergeTimer->setInterval(500);
    connect(m_mergeTimer, &QTimer::timeout, this, &VQListPersistence::mergeInBackground);
    m_folderWatcher = new QFileSystemWatcher(this);
    m_folderWatcher->addPath(VQFileManagement::createApplicationFolder());
    connect(m_folderWatcher, &QFileSystemWatcher::directoryChanged, m_mergeTimer,
            qOverload<>(&QTimer::start));
}

VQListPersistence::~VQListPersistence()
{
    if (m_saveThread.joinable())
        m_saveThread.join();
}

void VQListPersistence::scheduleSave()
{
    if (!m_ended && !m_saveTimer->isActive())
        m_saveTimer->start();
}

bool VQListPersistence::saveNow()
{
    m_saveTimer->stop();
    if (m_ended)
        return false;
    m_takingIn = true;
    const bool ok = m_list.save();
    m_takingIn = false;
    Q_EMIT saved(ok);
    return ok;
}

void VQListPersistence::setSaveDelay(int milliseconds)
{
    m_saveTimer->setInterval(milliseconds);
}

void VQListPersistence::shortenLockWait()
{
    if (!m_ended)
        m_list.setLockWait(endLockWaitMs);
}

void VQListPersistence::end()
{
    m_saveTimer->stop();
    m_mergeTimer->stop();
    // A save in progress finishes first; the list's own save at its end comes after it.
    if (m_saveThread.joinable())
        m_saveThread.join();
    if (m_ended)
        return;
    m_ended = true;
    QString aside;
    QString why;
    if (m_list.saveOrSetAside(&aside, &why) == VQWatchersWorker::FinalSave::SetAside)
        Q_EMIT listSetAside(aside, why);
}

void VQListPersistence::saveInBackground()
{
    if (m_ended)
        return;
    if (m_saving) {
        // Changes made during this save go out with the next one.
        m_saveAgain = true;
        return;
    }
    if (m_saveThread.joinable())
        m_saveThread.join();
    m_saving = true;
    m_saveRound = 0;
    writeInBackground();
}

void VQListPersistence::writeInBackground()
{
    // Writing a long list takes a while; the list's lock is held only to copy it, so the
    // window and the check cycle go on meanwhile. What another writer saved meanwhile is
    // merged there too, and taken into the list here, on the list's thread, where the table
    // follows each row it changes; then the save is tried again, a number of rounds at most.
    VQWatchersWorker* list = &m_list;
    m_saveThread = std::thread([this, list] {
        VQWatchersWorker::Update update;
        const bool written = list->saveUnlessChanged(&update);
        VQUiHandOver::post(this, [this, written, update = std::move(update)] {
            bool ok = written;
            if (!update.isEmpty() && !m_ended) {
                m_takingIn = true;
                m_list.applyUpdate(update);
                m_takingIn = false;
                if (++m_saveRound < saveRounds) {
                    if (m_saveThread.joinable())
                        m_saveThread.join();
                    writeInBackground();
                    return;
                }
                // A writer that keeps replacing the file is given up on.
                ok = false;
            }
            m_saving = false;
            Q_EMIT saved(ok);
            if (m_saveAgain) {
                m_saveAgain = false;
                scheduleSave();
            }
        });
    });
}

void VQListPersistence::mergeInBackground()
{
    if (m_ended)
        return;
    if (m_saving) {
        // A save merges by itself; look again once it is done.
        m_mergeTimer->start();
        return;
    }
    if (m_saveThread.joinable())
        m_saveThread.join();
    m_saving = true;
    // Read and merged on the save thread, taken into the list on its own thread.
    VQWatchersWorker* list = &m_list;
    m_saveThread = std::thread([this, list] {
        VQWatchersWorker::Update update = list->prepareMerge();
        VQUiHandOver::post(this, [this, update = std::move(update)] {
            m_takingIn = true;
            const bool changed = !m_ended && m_list.applyUpdate(update);
            m_takingIn = false;
            const bool unsaved = changed && m_list.hasUnsavedChanges();
            m_saving = false;
            // What this window changed meanwhile goes out on top of the merged list.
            if (unsaved || m_saveAgain) {
                m_saveAgain = false;
                scheduleSave();
            }
            Q_EMIT merged(changed);
        });
    });
}
