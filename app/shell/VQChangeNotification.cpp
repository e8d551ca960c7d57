// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQChangeNotification.h"

#include "shell/VQDisplayText.h"

#include "engine/VQApplicationIdentity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

// Words the notification about changed and new pages, sends it and follows what happens to it.
// Sending takes two asynchronous steps: notifyChanges() asks the server for its capabilities, and
// the answer leads to send(), whose own answer yields the id. That id, m_id, is handed back with
// the next notification so that it replaces this one, and it also picks out the server's signals
// meant for this object. It is 0 while no notification is known to be on show.
const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage notificationsCall(const QString& method)
{
    return QDBusMessage::createMethodCall(notificationsService, notificationsPath,
                                          notificationsInterface, method);
}

} // namespace

VQChangeNotification::VQChangeNotification(QObject* parent) : QObject(parent) {}

// tr() takes one number for the plural form, so with two counts each is translated by itself and a
// third pattern joins them.
QString VQChangeNotification::countsText(int changed, int fresh)
{
    if (changed > 0 && fresh > 0)
        return tr("%1, %2").arg(tr("%n page(s) changed", nullptr, changed),
                                tr("%n new", nullptr, fresh));
    if (changed > 0)
        return tr("%n page(s) changed", nullptr, changed);
    if (fresh > 0)
        return tr("%n new page(s)", nullptr, fresh);
    return QString();
}

// Names the page only when there is exactly one in all: one changed and one new page give counts.
// Expects at least one page, which notifyChanges() makes sure of.
QString VQChangeNotification::summaryForPages(const QStringList& changed, const QStringList& fresh)
{
    if (fresh.isEmpty()) {
        if (changed.size() == 1)
            return tr("%1 has changed").arg(VQDisplayText::elided(changed.first(), 80));
        return tr("%n pages have changed", nullptr, int(changed.size()));
    }
    if (changed.isEmpty() && fresh.size() == 1)
        return tr("%1 is new: first check done").arg(VQDisplayText::elided(fresh.first(), 80));
    return countsText(int(changed.size()), int(fresh.size()));
}

QString VQChangeNotification::bodyForPages(const QStringList& changed, const QStringList& fresh)
{
    const qsizetype total = changed.size() + fresh.size();
    // A single page is already named in the summary, so the body would only repeat it.
    if (total <= 1)
        return QString();
    QStringList lines;
    // i runs through both lists as if they were one, the changed pages first. With 2 changed and 4
    // new pages, i = 2 reads fresh[0], and after three lines the rest becomes "and 3 more".
    for (qsizetype i = 0; i < total && i < NamedPages; ++i) {
        if (i < changed.size())
            lines << VQDisplayText::elided(changed[i], 80);
        else
            lines << tr("%1 (new)").arg(VQDisplayText::elided(fresh[i - changed.size()], 80));
    }
    if (total > NamedPages)
        lines << tr("and %n more", nullptr, int(total - NamedPages));
    return lines.join(QLatin1Char('\n'));
}

// True means only that the question to the server went out. Whether a notification was shown is
// told later by notified() or unsent().
bool VQChangeNotification::notifyChanges(const QStringList& changed, const QStringList& fresh)
{
    if (changed.isEmpty() && fresh.isEmpty())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Connected once per object, since a second connection would run the slots twice for one
    // signal.
    if (!m_listening) {
        bus.connect(notificationsService, notificationsPath, notificationsInterface,
                    QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
        bus.connect(notificationsService, notificationsPath, notificationsInterface,
                    QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint)));
        m_listening = true;
    }
    // Whether the body is read as markup decides how it is escaped: ask first.
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(notificationsCall(QStringLiteral("GetCapabilities"))), this);
    // The lists are captured by value because the answer comes after this method has returned.
    // With this object as the context, nothing runs once it is destroyed.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, changed, fresh] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        if (reply.isError()) {
            Q_EMIT unsent(); // no server: nothing to do
            return;
        }
        send(changed, fresh, reply.value().contains(QStringLiteral("body-markup")));
    });
    return true;
}

void VQChangeNotification::send(const QStringList& changed, const QStringList& fresh,
                                bool serverReadsMarkup)
{
    QDBusMessage notify = notificationsCall(QStringLiteral("Notify"));
    // Key and label alternate. The server shows the translated label and sends back the key, which
    // actionInvoked() compares.
    const QStringList actions = {OpenActionKey, tr("Open"), ShowChangesActionKey,
                                 tr("Show Changes")};
    QVariantMap hints;
    // The installed desktop entry's name, without ".desktop", ties the notification to it.
    hints.insert(QStringLiteral("desktop-entry"),
                 QString::fromLatin1(VQApplicationIdentity::desktopEntry));
    // The order and the D-Bus types are fixed by the Notify method. The id 0 asks for a new
    // notification, any other replaces that one, and -1 leaves the expiry to the server. Only the
    // body may hold markup, so only it is escaped.
    notify << QStringLiteral("Vantquill") << m_id << QStringLiteral("vantquill")
           << summaryForPages(changed, fresh)
           << VQDisplayText::notificationBody(bodyForPages(changed, fresh), serverReadsMarkup)
           << actions << hints << qint32(-1);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            Q_EMIT unsent();
            return;
        }
        // Kept for the next send() and for matching signals: until this answer arrives, signals
        // carrying a new id are ignored.
        m_id = reply.value();
        Q_EMIT notified(m_id);
    });
}

void VQChangeNotification::actionInvoked(uint id, const QString& actionKey)
{
    // The server's signals also report other applications' notifications, so the id decides
    // whether this one is meant.
    if (m_id == 0 || id != m_id)
        return;
    if (actionKey == OpenActionKey)
        Q_EMIT openRequested();
    else if (actionKey == ShowChangesActionKey)
        Q_EMIT showChangesRequested();
}

void VQChangeNotification::notificationClosed(uint id, uint)
{
    if (m_id == 0 || id != m_id)
        return;
    // From here on actions are ignored and the next notification is a new one, so an action has to
    // arrive before the closing signal to count.
    m_id = 0;
    Q_EMIT closed();
}
