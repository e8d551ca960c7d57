// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcher.h"

#include "engine/VQListLimits.h"
#include "engine/VQLocalFileWatchers.h"
#include "engine/VQPageFetch.h"
#include "engine/VQPageReducer.h"
#include "engine/VQPageTitle.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatcherReduction.h"
#include "platform/KeyedArchive.h"
#include "platform/SystemLog.h"

#include <QCryptographicHash>

#include <mutex>
#include <optional>

namespace {
// A non-null empty string: a new watcher's title and address are empty, not absent.
QString emptyString()
{
    return QString(QLatin1String(""));
}
} // namespace

VQWatcher::VQWatcher() : m_title(emptyString()), m_url(emptyString()) {}

VQWatcher::VQWatcher(const QString& url) : VQWatcher()
{
    setUrl(url);
}

VQWatcher::VQWatcher(const QString& url, const QString& title) : VQWatcher(url)
{
    setTitle(title);
}

VQWatcher::VQWatcher(BlankTag) {}

VQWatcher VQWatcher::blank()
{
    return VQWatcher(BlankTag{});
}

QString VQWatcher::digestOfText(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void VQWatcher::setValidators(const QString& requestedAddress,
                              const platform::FetchValidators& value)
{
    if (value.isEmpty() || requestedAddress.isEmpty()) {
        m_validatedAddress.clear();
        m_validators = {};
        return;
    }
    m_validatedAddress = requestedAddress;
    m_validators = value;
}

void VQWatcher::noteContentBasis(int preference)
{
    if (m_contentBasis.isEmpty() && !m_lastContent.isNull())
        m_contentBasis = m_settings.reductionBasis(preference);
}

// ---------------------------------------------------------------------------------------
// The record in the stored list.

namespace {

const QString lastContentKey = QStringLiteral("VQ_lastContent");
const QString lastUpdateKey = QStringLiteral("VQ_lastUpdate");
const QString titleKey = QStringLiteral("VQ_title");
const QString urlKey = QStringLiteral("VQ_url");
const QString statusKey = QStringLiteral("VQ_status");
const QString contentDigestKey = QStringLiteral("VQ_contentDigest");
const QString newKey = QStringLiteral("VQ_new");
const QString validatedAddressKey = QStringLiteral("VQ_validatedAddress");
const QString validatorSourceKey = QStringLiteral("VQ_validatorSource");
const QString entityTagKey = QStringLiteral("VQ_entityTag");
const QString lastModifiedKey = QStringLiteral("VQ_lastModifiedHeader");

// Validators as read, or none when any part is not what a fetch could have kept.
platform::FetchValidators decodeValidators(platform::KeyedUnarchiver& keyed)
{
    platform::FetchValidators validators;
    validators.address = keyed.decodeString(validatorSourceKey);
    const QString tag = keyed.decodeString(entityTagKey);
    const QString modified = keyed.decodeString(lastModifiedKey);
    if (validators.address.isEmpty() || validators.address.size() > 8192)
        return {};
    if (!tag.isEmpty()) {
        if (!platform::FetchValidators::isEntityTag(tag.toLatin1()) ||
            QString::fromLatin1(tag.toLatin1()) != tag)
            return {};
        validators.entityTag = tag.toLatin1();
    }
    if (!modified.isEmpty()) {
        if (!platform::FetchValidators::isHttpDate(modified.toLatin1()) ||
            QString::fromLatin1(modified.toLatin1()) != modified)
            return {};
        validators.lastModified = modified.toLatin1();
    }
    return validators;
}

// 64 lowercase hexadecimal digits, or nothing: anything else is not a digest this program
// wrote, and comparing with it would report every check as a change.
bool isDigest(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}
const QString contentBasisKey = QStringLiteral("VQ_contentBasis");

} // namespace

VQWatcher VQWatcher::initWithCoder(platform::Coder& decoder)
{
    VQWatcher watcher = blank();
    platform::KeyedUnarchiver* keyed = decoder.keyedUnarchiver();
    if (!keyed) {
        platform::systemLog(QStringLiteral("Error"));
        return watcher;
    }
    watcher.setLastContent(keyed->decodeString(lastContentKey));
    watcher.setLastUpdate(keyed->decodeDate(lastUpdateKey));
    watcher.setTitle(keyed->decodeString(titleKey));
    watcher.setUrl(keyed->decodeString(urlKey));
    watcher.setStatus(keyed->decodeInt32(statusKey));
    if (const QString digest = keyed->decodeString(contentDigestKey); isDigest(digest))
        watcher.setContentDigest(digest);
    watcher.setNew(keyed->decodeBool(newKey));
    watcher.setLastCheck(VQCheckOutcome::decode(*keyed));
    watcher.setSettings(VQWatcherSettings::decode(*keyed));
    watcher.setContentBasis(keyed->decodeString(contentBasisKey));
    watcher.setValidators(keyed->decodeString(validatedAddressKey), decodeValidators(*keyed));
    return watcher;
}

void VQWatcher::encodeWithCoder(platform::Coder& encoder) const
{
    platform::KeyedArchiver* keyed = encoder.keyedArchiver();
    if (!keyed) {
        platform::systemLog(QStringLiteral("Error"));
        return;
    }
    keyed->encodeString(m_lastContent, lastContentKey);
    keyed->encodeDate(m_lastUpdate, lastUpdateKey);
    keyed->encodeString(m_title, titleKey);
    keyed->encodeString(m_url, urlKey);
    keyed->encodeInt32(m_status, statusKey);
    if (!m_contentDigest.isEmpty())
        keyed->encodeString(m_contentDigest, contentDigestKey);
    if (isNew())
        keyed->encodeBool(true, newKey);
    m_lastCheck.encode(*keyed);
    m_settings.encode(*keyed);
    if (!m_contentBasis.isEmpty())
        keyed->encodeString(m_contentBasis, contentBasisKey);
    if (!m_validators.isEmpty()) {
        keyed->encodeString(m_validatedAddress, validatedAddressKey);
        keyed->encodeString(m_validators.address, validatorSourceKey);
        if (!m_validators.entityTag.isEmpty())
            keyed->encodeString(QString::fromLatin1(m_validators.entityTag), entityTagKey);
        if (!m_validators.lastModified.isEmpty())
            keyed->encodeString(QString::fromLatin1(m_validators.lastModified), lastModifiedKey);
    }
}

// ---------------------------------------------------------------------------------------
// Checking: fetch, reduce, compare.

namespace {

// Holds fieldsLock, when there is one, for as long as it lives.
class FieldsGuard
{
public:
    explicit FieldsGuard(std::mutex* lock)
    {
        if (lock)
            m_lock = std::unique_lock(*lock);
    }

private:
    std::unique_lock<std::mutex> m_lock;
};

} // namespace

bool VQWatcher::retrieveContentAndCompare(std::mutex* fieldsLock, QString* fetchedText)
{
    const CheckPlan plan = prepareCheck(fieldsLock);
    return applyCheck(plan, fetchForCheck(plan), fieldsLock, fetchedText);
}

VQWatcher::CheckPlan VQWatcher::prepareCheck(std::mutex* fieldsLock) const
{
    CheckPlan plan;
    plan.preference = VQPreferences::getCheckingMechanismPref();
    FieldsGuard guard(fieldsLock);
    plan.address = m_url;
    plan.identifier = m_identifier;
    plan.settings = m_settings;
    // A watcher that was never checked and carries no title of its own gets the page's.
    plan.wantsTitle = m_lastContent.isNull() && VQPageTitle::isAddressTitle(m_title, m_url);
    // Asking "changed since?" needs the text the answer would stand for, reduced as it would
    // be now.
    if (!m_lastContent.isNull() && m_contentBasis == m_settings.reductionBasis(plan.preference)) {
        plan.validatedAddress = m_validatedAddress;
        plan.validators = m_validators;
    }
    return plan;
}

VQWatcher::Fetched VQWatcher::fetchForCheck(const CheckPlan& plan,
                                            const VQPageReducer::FetchWithReason& fetchWith)
{
    // The title comes from the first text fetched: the page, or the feed that stands for it.
    Fetched fetched;
    // A local file is read only for an address the user set in this program's edit sheet; one
    // that came in with the list from elsewhere is not opened at all.
    if (VQLocalFileWatchers::isFileAddress(plan.address) &&
        !VQLocalFileWatchers::isApproved(plan.identifier, plan.address)) {
        fetched.reduced.reduction.address = plan.address;
        fetched.reduced.reduction.failedAddress = plan.address;
        platform::FetchFailure& failure = fetched.reduced.reduction.failure;
        failure.kind = platform::FetchFailure::Kind::FileUnreadable;
        failure.detail = QStringLiteral("the address was not set in this program's edit sheet");
        return fetched;
    }
    bool fetchedOnce = false;
    const int mechanism = plan.settings.effectiveMechanism(plan.preference);
    const VQPageReducer::FetchWithReason base =
        fetchWith
            ? fetchWith
            : VQPageFetch::forWatcher(VQPageReducer::addressAfterRules(plan.address, mechanism),
                                      plan.settings.render);
    const VQPageReducer::FetchWithReason fetch = [&](const QString& from,
                                                     const platform::FetchOptions& options) {
        platform::FetchOptions asked = options;
        if (!plan.validators.isEmpty() && from == plan.validatedAddress)
            asked.validators = plan.validators;
        platform::FetchResult result = base(from, asked);
        if (plan.wantsTitle && result.text && !fetchedOnce) {
            fetchedOnce = true;
            fetched.pageTitle = VQPageTitle::fromText(*result.text);
        }
        // The last text fetched is the one reduced: a feed found on the page replaces it.
        if (result.text)
            fetched.lastText = *result.text;
        return result;
    };
    // Fetching and reducing take no lock: the user interface stays free meanwhile.
    fetched.reduced = VQWatcherReduction::reduce(plan.address, mechanism, plan.settings, fetch);
    return fetched;
}

bool VQWatcher::applyCheck(const CheckPlan& plan, const Fetched& fetched, std::mutex* fieldsLock,
                           QString* fetchedText)
{
    const QString& address = plan.address;
    const VQWatcherSettings& settings = plan.settings;
    const int preference = plan.preference;
    const VQPageReducer::Reduction& reduction = fetched.reduced.reduction;
    const std::optional<QString>& pageTitle = fetched.pageTitle;

    FieldsGuard guard(fieldsLock);
    VQCheckOutcome outcome;
    outcome.checkedAt = QDateTime::currentDateTimeUtc();
    // An address rule replaces the address for good, even when the fetch failed; an address
    // the user gave meanwhile wins.
    if (reduction.address != address && m_url == address)
        setUrl(reduction.address);
    // The server says the text is the one already compared: nothing to reduce or store.
    if (reduction.notModified) {
        outcome.result = VQCheckOutcome::Result::Unchanged;
        setLastCheck(outcome);
        return false;
    }
    if (!reduction.text) {
        // Quitting cut the check short: that says nothing about the page.
        if (reduction.failure.kind == platform::FetchFailure::Kind::Cancelled)
            return false;
        outcome.result = VQCheckOutcome::Result::Failed;
        outcome.failure = reduction.failure;
        outcome.ruleFailure = fetched.reduced.ruleFailure;
        if (reduction.feedFailed)
            outcome.failedFeed = reduction.failedAddress;
        setLastCheck(outcome);
        return false;
    }
    // The next check asks whether this text changed, unless the user gave another address
    // meanwhile.
    if (m_url == address || m_url == reduction.address)
        setValidators(reduction.sourceAddress, reduction.sourceValidators);
    else
        setValidators({}, {});
    // A title the user typed meanwhile stays.
    if (pageTitle && m_lastContent.isNull() &&
        (VQPageTitle::isAddressTitle(m_title, address) ||
         VQPageTitle::isAddressTitle(m_title, m_url)))
        setTitle(*pageTitle);
    // Only so much text is kept per watcher, so that a huge page never makes the list too
    // large to read back; the whole text's digest is compared, so a change past the kept
    // start is seen all the same. A record from before the digest compares its kept text once.
    // A local file's text never goes into the list (which may be synced elsewhere): only its
    // digest is kept and compared.
    const bool localFile = VQLocalFileWatchers::isFileAddress(address);
    const QString kept = reduction.text->left(VQListLimits::current().maxStoredContentLength);
    const QString text = localFile ? QString(QLatin1String("")) : kept;
    const QString digest = VQWatcher::digestOfText(*reduction.text);
    const bool first = m_lastContent.isNull();
    if (first)
        setLastContent(QString(QLatin1String("")));
    // The settings may have changed while the page was fetched: the basis is that of the
    // settings the text was reduced with.
    const QString basis = settings.reductionBasis(preference);
    const bool newBasis = !first && !m_contentBasis.isEmpty() && m_contentBasis != basis;
    setContentBasis(basis);
    const bool same = m_contentDigest.isEmpty() ? kept == m_lastContent : digest == m_contentDigest;
    setContentDigest(digest);
    if (same) {
        outcome.result = VQCheckOutcome::Result::Unchanged;
        setLastCheck(outcome);
        return false;
    }
    // Reduced another way, the text says nothing about a change of the page: it is the new
    // base. A change that the trigger does not let through is kept as the base too, unmarked.
    if (newBasis || !settings.triggerAllows(*reduction.text)) {
        setLastContent(text);
        outcome.result = newBasis ? VQCheckOutcome::Result::Unchanged
                         : first  ? VQCheckOutcome::Result::FirstContent
                                  : VQCheckOutcome::Result::Changed;
        setLastCheck(outcome);
        return false;
    }
    setLastContent(text);
    setLastUpdate(outcome.checkedAt);
    setStatus(StatusUpdated);
    setNew(first);
    if (fetchedText && !localFile)
        *fetchedText = fetched.lastText;
    outcome.result = first ? VQCheckOutcome::Result::FirstContent : VQCheckOutcome::Result::Changed;
    setLastCheck(outcome);
    return true;
}

QString VQWatcher::getRSSifExists() const
{
    const std::optional<QString> feed = VQPageReducer::knownFeedText(m_url);
    if (!feed)
        return QString();
    if (feed->isNull())
        return QString(QLatin1String(""));
    return *feed;
}

QString VQWatcher::filterFromString(const QString& text, const QString& beginning,
                                    const QString& ending)
{
    return VQPageReducer::filterFromString(text, beginning, ending);
}

QString VQWatcher::filterNumbersFromString(const QString& text)
{
    return VQPageReducer::filterNumbersFromString(text);
}
