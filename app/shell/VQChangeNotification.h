// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QDBusPendingCallWatcher;

// The desktop notification after a check cycle that found changes, through the
// org.freedesktop.Notifications service on the session bus: it names the changed pages (a
// count past a few) and offers "Open" and "Show Changes". A new notification replaces the
// one before. Where no notification server runs the calls fail quietly and nothing happens.
//
// Everything runs on the UI thread; the bus calls are asynchronous, so a slow or missing
// server never holds up the window.
class VQChangeNotification : public QObject
{
    Q_OBJECT

public:
    static inline const QString OpenActionKey = QStringLiteral("open");
    static inline const QString ShowChangesActionKey = QStringLiteral("show-changes");
    // Pages named in the body; more are counted.
    static constexpr int NamedPages = 3;

    explicit VQChangeNotification(QObject* parent = nullptr);

    // Sends the notification for these page names (titles, or addresses without one): pages
    // that changed, and pages new to the list whose first content was found. False when
    // nothing is sent (no page, or no session bus).
    bool notifyChanges(const QStringList& changed, const QStringList& fresh = {});

    // The summary and body of the notification for these pages (the body as plain text): the
    // changed pages named first, then the new ones marked as new.
    static QString summaryForPages(const QStringList& changed, const QStringList& fresh = {});
    static QString bodyForPages(const QStringList& changed, const QStringList& fresh = {});
    // "3 pages changed, 30 new", "3 pages changed" or "30 new pages"; empty for none.
    static QString countsText(int changed, int fresh);

Q_SIGNALS:
    // The user chose an action of the notification.
    void openRequested();
    void showChangesRequested();
    // The server took the notification and gave it this id (for tests).
    void notified(uint id);
    // No notification server took it.
    void unsent();
    // The notification is gone: closed by the user or the server, or expired.
    void closed();

private Q_SLOTS:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    void send(const QStringList& changed, const QStringList& fresh, bool serverReadsMarkup);

    uint m_id = 0;
    bool m_listening = false;
};
