// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcher.h"

#include "platform/KeyedArchive.h"
#include "platform/SystemLog.h"

namespace {

// Turns a watcher into keyed archive values and back. Both directions share the key constants, so
// renaming one leaves the value in existing files unread. Reading starts from a blank watcher and
// fills it field by field, checking the content digest and the fetch validators before taking
// them; writing leaves out some fields when they are empty or false. The last check and the
// settings code themselves into the same archive.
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
    // The length counts UTF-16 units: 8192 pass, while 8193 drop the tag and the date along with
    // the address.
    if (validators.address.isEmpty() || validators.address.size() > 8192)
        return {};
    if (!tag.isEmpty()) {
        // toLatin1() replaces characters outside Latin-1, so the first test may see a different
        // text than was stored; converting back and comparing catches that. A bad tag discards the
        // date too.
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
    // Neither part is required: an address with no tag and no date is returned as it is.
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

// The identifier is not read here: readList() decodes or derives it once this returns, while the
// archive still stands at the same record.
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
    // An empty or malformed digest is passed over, so the watcher keeps what blank() gave it.
    if (const QString digest = keyed->decodeString(contentDigestKey); isDigest(digest))
        watcher.setContentDigest(digest);
    watcher.setNew(keyed->decodeBool(newKey));
    watcher.setLastCheck(VQCheckOutcome::decode(*keyed));
    watcher.setSettings(VQWatcherSettings::decode(*keyed));
    watcher.setContentBasis(keyed->decodeString(contentBasisKey));
    watcher.setValidators(keyed->decodeString(validatedAddressKey), decodeValidators(*keyed));
    return watcher;
}

// Writes into the object the archiver has open; archiveTree() adds the identifier beside these
// keys.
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
    // Only true is ever written; a watcher that is not new has no such key.
    if (isNew())
        keyed->encodeBool(true, newKey);
    m_lastCheck.encode(*keyed);
    m_settings.encode(*keyed);
    if (!m_contentBasis.isEmpty())
        keyed->encodeString(m_contentBasis, contentBasisKey);
    // The validators go out as a group, because decodeValidators() rejects a tag or date that has
    // no source address.
    if (!m_validators.isEmpty()) {
        keyed->encodeString(m_validatedAddress, validatedAddressKey);
        keyed->encodeString(m_validators.address, validatorSourceKey);
        if (!m_validators.entityTag.isEmpty())
            keyed->encodeString(QString::fromLatin1(m_validators.entityTag), entityTagKey);
        if (!m_validators.lastModified.isEmpty())
            keyed->encodeString(QString::fromLatin1(m_validators.lastModified), lastModifiedKey);
    }
}
