/*
 * Reads and writes a watcher as a keyed archive record, with the same keys in both directions. The
 * identifier is not part of the record, so whoever decodes a watcher has to set it separately.
 */
#include "engine/VQWatcher.h"

#include "platform/KeyedArchive.h"
#include "platform/SystemLog.h"

namespace {

// Lists already saved use these names; a changed key would make their entries read as absent.
const QString lastContentKey = QStringLiteral("VQ_lastContent");
const QString lastUpdateKey = QStringLiteral("VQ_lastUpdate");
const QString titleKey = QStringLiteral("VQ_title");
const QString urlKey = QStringLiteral("VQ_url");
const QString statusKey = QStringLiteral("VQ_status");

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
    // The setter trims, so an address archived with blanks around it is read without them.
    watcher.setUrl(keyed->decodeString(urlKey));
    watcher.setStatus(keyed->decodeInt32(statusKey));
    watcher.setLastCheck(VQCheckOutcome::decode(*keyed));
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
    // The last check adds its own keys to the same record, so they must differ from the five
    // above.
    m_lastCheck.encode(*keyed);
}
