// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQApplicationService.h"

#include "engine/VQWatchersWorker.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>

// Makes the running application reachable on the session bus and, through its static methods, lets
// another process call it. Registration exports the object and then claims the name, and the
// destructor takes both back only when the claim succeeded. Incoming calls either leave as signals
// or go through the two handlers set from outside, and have a fallback answer while a handler is
// unset. The two report calls are answered late: the slot passes the message on by signal, and
// answerCheck() later builds the reply from that same message.
VQApplicationService::VQApplicationService(QObject* parent) : QObject(parent)
{
    // The refused lines' counts go out as a{si}.
    qDBusRegisterMetaType<QMap<QString, int>>();
}

VQApplicationService::~VQApplicationService()
{
    // Set only after a full registration. A failed one has already withdrawn its object, and the
    // name may then belong to another process.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(objectPath);
    bus.unregisterService(serviceName);
}

VQApplicationService::Registration VQApplicationService::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The bus interface used below is null without a connection, so this test has to come first.
    if (!bus.isConnected())
        return Registration::NoBus;
    // The object first, so that a second instance that sees the name can call it at once.
    if (!bus.registerObject(objectPath, this,
                            QDBusConnection::ExportScriptableSlots |
                                QDBusConnection::ExportScriptableProperties))
        return Registration::AlreadyRunning;
    QDBusConnectionInterface* busInterface = bus.interface();
    // Without DontQueueService a second instance would wait in line for the name and take it over
    // once the first one quits.
    const auto reply =
        busInterface->registerService(serviceName, QDBusConnectionInterface::DontQueueService,
                                      QDBusConnectionInterface::DontAllowReplacement);
    // A failed call to the bus and a name owned elsewhere both end here. The object is withdrawn
    // at once, since the destructor skips an unregistered service.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(objectPath);
        // A bus that refuses for another reason than an owner counts as none.
        return busInterface->isServiceRegistered(serviceName).value() ? Registration::AlreadyRunning
                                                                      : Registration::NoBus;
    }
    m_registered = true;
    return Registration::Registered;
}

// Asks whether the name has an owner at all, so it also answers true inside the process that holds
// the name.
bool VQApplicationService::isApplicationRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(serviceName).value();
}

// Blocks the calling thread until the reply or the timeout. *error is written only on failure and
// *answer only on success, so the caller's old values stay otherwise.
bool VQApplicationService::callRunningApplication(const QString& method,
                                                  const QVariantList& arguments, QString* error,
                                                  QVariantList* answer, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("no session bus");
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    // An error reply, a name without an owner and a timeout all arrive as an error message.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = reply.errorMessage();
        return false;
    }
    if (answer)
        *answer = reply.arguments();
    return true;
}

void VQApplicationService::Activate()
{
    Q_EMIT activateRequested();
}

void VQApplicationService::CheckNow()
{
    Q_EMIT checkNowRequested();
}

VQApplicationService::Addition VQApplicationService::addURLs(const QString& text)
{
    // Without a handler the result has added 0 and an empty refusal, so AddURLs() answers 0 and
    // not an error.
    if (!m_addHandler)
        return {};
    return m_addHandler(text);
}

int VQApplicationService::AddURLs(const QString& text, QMap<QString, int>& refused)
{
    const Addition addition = addURLs(text);
    // An error reply needs the context of a bus call, which a direct call within the process
    // lacks. Once it is sent, the 0 returned below does not go out as a second reply.
    if (!addition.refusal.isEmpty() && calledFromDBus()) {
        sendErrorReply(QDBusError::LimitsExceeded, addition.refusal);
        return 0;
    }
    refused.clear();
    // Relies on the refusal values running from 0 to refusalKinds - 1. Reasons with a count of 0
    // are left out of the map.
    for (int i = 0; i < VQAddressLines::refusalKinds; ++i) {
        const auto reason = VQAddressLines::Refusal(i);
        if (addition.refused[reason] > 0)
            refused.insert(VQAddressLines::codeOf(reason), addition.refused[reason]);
    }
    return addition.added;
}

// The reverse of the loop in AddURLs(). Codes that refusalOfCode() does not know and counts of 0
// or less are dropped.
VQAddressLines::Refused VQApplicationService::refusedOfReply(const QVariant& argument)
{
    VQAddressLines::Refused refused;
    const auto counts = qdbus_cast<QMap<QString, int>>(argument);
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (const std::optional<VQAddressLines::Refusal> reason =
                VQAddressLines::refusalOfCode(it.key());
            reason && it.value() > 0)
            refused[*reason] += it.value();
    return refused;
}

void VQApplicationService::ShowChanges(const QString& url)
{
    Q_EMIT showChangesRequested(url);
}

QString VQApplicationService::CheckNowAndReport(const QDBusMessage& message, QString& failures)
{
    failures.clear();
    // Keeps Qt from sending the empty strings as the reply when the slot returns. The caller then
    // waits until answerCheck() is called with this message.
    message.setDelayedReply(true);
    Q_EMIT checkAndReportRequested(message);
    return {};
}

QString VQApplicationService::CheckAllNowAndReport(const QDBusMessage& message, QString& failures)
{
    failures.clear();
    message.setDelayedReply(true);
    Q_EMIT checkAllAndReportRequested(message);
    return {};
}

QString VQApplicationService::Configure(const QString& index, const QString& change,
                                        QString& summary)
{
    // Cleared first, so that the early return does not hand back text the caller had in it. That
    // return counts as a refusal, because any text returned means the change was not made.
    summary.clear();
    if (!m_configure)
        return tr("the window is not ready to change watchers");
    return m_configure(index, change, &summary);
}

// Needs no instance: the message itself carries the caller and the serial number the reply must
// refer to. The strings go out in the order the slots declare them, and a check that did not
// complete sends neither.
void VQApplicationService::answerCheck(const QDBusMessage& call, const QString& lines,
                                       const QString& failures, bool completed)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (completed)
        bus.send(call.createReply(QVariantList{lines, failures}));
    else
        bus.send(call.createErrorReply(QDBusError::Failed,
                                       QStringLiteral("the check was stopped before its end")));
}
