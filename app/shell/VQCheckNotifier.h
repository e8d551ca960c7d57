// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QEventLoop;

// After a check without the window (vantquill --check --notify): the desktop notification the
// window sends after a cycle, naming the changed pages, and what its actions ask for. "Open"
// hands the pages to the browser and marks those it took as seen; "Show Changes" brings the
// window, started when it does not run, to the first page's changes. The run waits for the
// answer until the notification is closed, for a bounded time at most, so that a timer's run
// ends before the next one starts.
//
// Everything runs on the thread of the application object.
class VQCheckNotifier : public QObject
{
    Q_OBJECT

public:
    struct Page
    {
        QString name; // the title, or the address without one
        QString url;
        bool fresh = false; // new to the list: its first content was found
    };

    // Waits at most this long for an answer.
    static constexpr int answerWaitMs = 20 * 60 * 1000;
    // A window started for "Show Changes" gets this long to appear on the bus.
    static constexpr int windowStartWaitMs = 30000;

    explicit VQCheckNotifier(QList<Page> pages, QObject* parent = nullptr);

    // Sends the notification and waits for its answer. Nothing happens without pages, with
    // the notification preference off or without a session bus; the wait ends at once when
    // no notification server takes it.
    void run();

private:
    void openPages();
    void showChanges();

    QList<Page> m_pages;
};
