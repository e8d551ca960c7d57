// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQCheckOutcome.h"
#include "engine/VQPageReducer.h"
#include "engine/VQWatcherReduction.h"
#include "engine/VQWatcherSettings.h"
#include "platform/TextFetch.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace platform {
class Coder;
}

// One watched page: its address, a title for display, the reduced text seen when the page
// last changed, the time of that change and whether the change is still unseen.
//
// Absent strings are null QStrings (isNull()), kept distinct from empty ones. The record takes
// no lock of its own; the watcher list's lock guards its fields (see VQWatchersWorker).
class VQWatcher
{
public:
    static constexpr int StatusSeen = 0;
    static constexpr int StatusUpdated = -1;

    // Empty (not absent) title and address, absent content and time, status 0.
    VQWatcher();
    explicit VQWatcher(const QString& url);
    VQWatcher(const QString& url, const QString& title);

    // A watcher with every field absent and status 0, as reading an archive starts from.
    static VQWatcher blank();

    const QString& lastContent() const { return m_lastContent; }
    void setLastContent(const QString& value) { m_lastContent = value; }
    // SHA-256, in lowercase hexadecimal, of the whole reduced text that lastContent keeps the
    // start of; the change check compares it, so a change past the stored text's end is seen.
    // Empty for a record written without it (the check then compares lastContent).
    const QString& contentDigest() const { return m_contentDigest; }
    void setContentDigest(const QString& value) { m_contentDigest = value; }
    // The digest contentDigest() holds for a whole reduced text.
    static QString digestOfText(const QString& text);
    const std::optional<QDateTime>& lastUpdate() const { return m_lastUpdate; }
    void setLastUpdate(const std::optional<QDateTime>& value) { m_lastUpdate = value; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    const QString& url() const { return m_url; }
    // Stored without the blanks around it (input with CR LF line ends, pasted text), so that
    // the address that is checked is the one that opens.
    void setUrl(const QString& value) { m_url = value.isNull() ? value : value.trimmed(); }
    qint32 status() const { return m_status; }
    // A status other than updated also ends being new.
    void setStatus(qint32 value)
    {
        m_status = value;
        if (value != StatusUpdated)
            m_new = false;
    }
    // Whether the watcher is updated by the first content it ever held, not by a change: it
    // shows as new until seen. Setting it true means nothing unless the status is updated.
    bool isNew() const { return m_new && m_status == StatusUpdated; }
    void setNew(bool value) { m_new = value; }
    // When the page was last checked and how that ended (never, for a new watcher).
    const VQCheckOutcome& lastCheck() const { return m_lastCheck; }
    void setLastCheck(const VQCheckOutcome& value) { m_lastCheck = value; }

    // How this watcher is checked where it differs from the preferences.
    const VQWatcherSettings& settings() const { return m_settings; }
    void setSettings(const VQWatcherSettings& value) { m_settings = value; }
    // What the reduction of lastContent depended on (VQWatcherSettings::reductionBasis);
    // empty when unknown (kept by a version that did not note it).
    const QString& contentBasis() const { return m_contentBasis; }
    void setContentBasis(const QString& value) { m_contentBasis = value; }
    // The address last fetched for this watcher's text (the page, or the feed that stands for
    // it) and the validators its answer carried; the next check asks that address whether its
    // content changed since. Empty when the answer had none.
    const QString& validatedAddress() const { return m_validatedAddress; }
    const platform::FetchValidators& validators() const { return m_validators; }
    void setValidators(const QString& requestedAddress, const platform::FetchValidators& value);
    // Notes the basis of the kept text, when unknown, as the settings and the preference say
    // now: called before either changes, so that the next check sees the change and keeps its
    // text as the new base instead of marking the page.
    void noteContentBasis(int preference);

    // Which watcher of the list this is, across processes that write the same list file
    // (empty until the list gives it one). The list stores it beside the record's own keys.
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& value) { m_identifier = value; }

    // Reads a watcher from a keyed archive record ("VQ_lastContent", "VQ_lastUpdate",
    // "VQ_title", "VQ_url", "VQ_status", "VQ_contentDigest", "VQ_new", the last check's keys of
    // VQCheckOutcome, the settings' keys of VQWatcherSettings, "VQ_contentBasis" and the
    // validators' keys "VQ_validatedAddress", "VQ_validatorSource", "VQ_entityTag",
    // "VQ_lastModifiedHeader"; validators that are not well formed are dropped). Starts
    // from blank(): a missing key or nil leaves the field absent (status 0, never checked). A
    // decoder that is not keyed logs "Error" and leaves the watcher blank.
    static VQWatcher initWithCoder(platform::Coder& decoder);
    // Writes the five keyed entries, the digest (when there is one), "VQ_new" (when new), then the
    // last check's, the settings' and the content's basis (each only when it says something);
    // readers that do not know the added keys skip them. An encoder that is not keyed gets nothing
    // and "Error" goes to the log.
    void encodeWithCoder(platform::Coder& encoder) const;

    // The change check. Fetches the page (or its feed), reduces it as the checking mechanism
    // says and, on a difference from lastContent, stores the new text, the time and status -1;
    // the watcher is then new when that text was its first, and no longer new otherwise.
    // Every check, failed or not, stores its time and outcome in lastCheck(). The watcher's
    // settings choose the mechanism, the region, the ignored texts and the trigger; a check
    // after the mechanism, the region or the ignore patterns changed keeps the new text as
    // its base without marking a change.
    // When fieldsLock is given it is held for every read and write of this watcher's fields
    // and never during a fetch. On a change, fetchedText (when given) gets the text the
    // reduction started from: the page or the feed as fetched.
    bool retrieveContentAndCompare(std::mutex* fieldsLock = nullptr,
                                   QString* fetchedText = nullptr);

    // The change check in three steps, so that the fetch may run on another thread while the
    // results are applied in order: prepareCheck reads what the fetch needs (under
    // fieldsLock), fetchForCheck fetches and reduces (no lock, any thread, no watcher), and
    // applyCheck stores the outcome as retrieveContentAndCompare does and answers the same.
    struct CheckPlan
    {
        int preference = 0; // the checking mechanism preference
        VQWatcherSettings settings;
        QString address;
        QString identifier;
        bool wantsTitle = false;
        QString validatedAddress;
        platform::FetchValidators validators;
    };
    struct Fetched
    {
        VQWatcherReduction::Result reduced;
        std::optional<QString> pageTitle;
        QString lastText; // the text the reduction started from
    };
    CheckPlan prepareCheck(std::mutex* fieldsLock = nullptr) const;
    // fetchWith defaults to VQPageFetch::forWatcher (rendered when the settings say so).
    static Fetched fetchForCheck(const CheckPlan& plan,
                                 const VQPageReducer::FetchWithReason& fetchWith = {});
    bool applyCheck(const CheckPlan& plan, const Fetched& fetched, std::mutex* fieldsLock = nullptr,
                    QString* fetchedText = nullptr);

    // The text of the known feed for this watcher's address, or absent (null).
    QString getRSSifExists() const;

    // The text without every block from an occurrence of beginning through the next ending.
    static QString filterFromString(const QString& text, const QString& beginning,
                                    const QString& ending);
    // The text without its decimal digits.
    static QString filterNumbersFromString(const QString& text);

private:
    struct BlankTag
    {};
    explicit VQWatcher(BlankTag);

    QString m_lastContent;
    QString m_contentDigest;
    std::optional<QDateTime> m_lastUpdate;
    QString m_title;
    QString m_url;
    qint32 m_status = StatusSeen;
    bool m_new = false;
    QString m_identifier;
    VQCheckOutcome m_lastCheck;
    VQWatcherSettings m_settings;
    QString m_contentBasis;
    QString m_validatedAddress;
    platform::FetchValidators m_validators;
};

using VQWatcherPtr = std::shared_ptr<VQWatcher>;
