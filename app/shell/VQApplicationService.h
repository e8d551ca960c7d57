// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQAddressLines.h"
#include "engine/VQApplicationIdentity.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <limits>

// The running application on the session bus: it owns the application's bus name, so only
// one instance runs, and offers at the application's object path (interface of the same name
// as the bus name) the methods Activate(), CheckNow(), CheckNowAndReport() -> (s lines,
// s failures), CheckAllNowAndReport() -> (s lines, s failures), AddURLs(s text) ->
// (i added, a{si} refused), Configure(s index, s change) -> (s refusal, s summary) and
// ShowChanges(s url), which it hands to the controller, plus the read-only property
// BadgeCount (the count drawn on the application icon, 0 when none).
class VQApplicationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", VQ_BUS_NAME)
    Q_PROPERTY(int BadgeCount READ badgeCount SCRIPTABLE true)

public:
    static inline const QString serviceName = QString::fromLatin1(VQApplicationIdentity::busName);
    static inline const QString objectPath = QString::fromLatin1(VQApplicationIdentity::busPath);
    static inline const QString interfaceName = serviceName;

    enum class Registration
    {
        Registered,     // this process owns the name now
        AlreadyRunning, // another process owns it
        NoBus,          // no session bus: the application runs on its own
    };

    explicit VQApplicationService(QObject* parent = nullptr);
    ~VQApplicationService() override;

    // Exports the object and takes the name on the session bus.
    Registration registerOnSessionBus();
    bool isRegistered() const { return m_registered; }

    // Whether another process owns the name on the session bus.
    static bool isApplicationRunning();
    // Calls a method of the running application; answers false (with a reason in *error)
    // when there is none or the call fails.
    // The reply's arguments go to *answer (when given); the call waits timeoutMs at most.
    static constexpr int untilAnswered = std::numeric_limits<int>::max();
    static bool callRunningApplication(const QString& method, const QVariantList& arguments = {},
                                       QString* error = nullptr, QVariantList* answer = nullptr,
                                       int timeoutMs = 10000);

    // What adding the watchers of a text did: how many were added, how many lines were
    // refused for each reason, and why nothing was added when the request was refused whole
    // (too many addresses at once, a full list).
    struct Addition
    {
        int added = 0;
        VQAddressLines::Refused refused;
        QString refusal;
    };
    // Adds the watchers of a text (the controller's part of AddURLs).
    void setAddHandler(std::function<Addition(const QString& text)> handler)
    {
        m_addHandler = std::move(handler);
    }
    // AddURLs as this process calls it.
    Addition addURLs(const QString& text);

    // AddURLs' second result as the client reads it back.
    static VQAddressLines::Refused refusedOfReply(const QVariant& argument);

    // What Configure() does: changes the settings of watcher index with the change's text,
    // answering why not (empty when done) and the settings' summary.
    using ConfigureHandler =
        std::function<QString(const QString& index, const QString& change, QString* summary)>;
    void setConfigureHandler(ConfigureHandler handler) { m_configure = std::move(handler); }

    int badgeCount() const { return m_badgeCount; }
    void setBadgeCount(int count) { m_badgeCount = count; }

public Q_SLOTS:
    Q_SCRIPTABLE void Activate();
    Q_SCRIPTABLE void CheckNow();
    // Adds a watcher for every address line of text, at the top of the list (the system
    // service), and answers how many, with the lines refused: a count for each reason, under
    // its name (VQAddressLines::codeOf). A request refused whole answers an error saying why.
    Q_SCRIPTABLE int AddURLs(const QString& text, QMap<QString, int>& refused);
    // Brings the window forward with the watcher of this address selected and its changes
    // shown beside it; the window alone when no watcher has the address.
    Q_SCRIPTABLE void ShowChanges(const QString& url);
    // Checks every watcher and answers when that check ends with two strings: one line per
    // changed watcher, as `vantquill --check` prints them on standard output, and one per
    // failed check, as it prints them on standard error. A check that is stopped or cut short
    // by quitting answers an error. Both strings are declared as the method's results (the
    // returned one first), so that clients built from the introspection expect the reply's
    // two strings; the reply itself is sent later by answerCheck().
    Q_SCRIPTABLE QString CheckNowAndReport(const QDBusMessage& message, QString& failures);
    // The same over every watcher, paused ones and those whose own period has not passed too.
    Q_SCRIPTABLE QString CheckAllNowAndReport(const QDBusMessage& message, QString& failures);

    // Changes the own settings of the watcher at index (its number, as `vantquill --list`
    // gives it) with change (VQWatcherSettingsChange's text). Answers why the change was
    // refused, empty when it was made, and the watcher's settings summed up.
    Q_SCRIPTABLE QString Configure(const QString& index, const QString& change, QString& summary);

    // The answer to a CheckNowAndReport call.
    static void answerCheck(const QDBusMessage& call, const QString& lines, const QString& failures,
                            bool completed);

Q_SIGNALS:
    // Show and raise the main window.
    void activateRequested();
    void checkNowRequested();
    // A CheckNowAndReport call, to be answered with answerCheck().
    void checkAndReportRequested(const QDBusMessage& call);
    void checkAllAndReportRequested(const QDBusMessage& call);
    void showChangesRequested(const QString& url);

private:
    bool m_registered = false;
    int m_badgeCount = 0;
    std::function<Addition(const QString&)> m_addHandler;
    ConfigureHandler m_configure;
};
