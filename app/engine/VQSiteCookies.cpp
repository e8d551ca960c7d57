// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQSiteCookies.h"

#include "engine/VQApplicationFile.h"
#include "engine/VQFileManagement.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>

#include <mutex>

#include <sys/stat.h>

namespace {

// Holds browser cookies in one in-process list backed by a JSON file, and hands a fetch the ones
// that fit its host. Apart from clear(), the calls that touch the list work out the file's path,
// take the mutex and run refreshLocked(), which reloads the list when the path or the file's
// change time differs from the last read. A changed list is written back whole by writeLocked().
// Cookies from callers and from the file both pass through normalised(), so that plain equality is
// enough to compare them.
const QString folderName = QStringLiteral("Browser");
const QString fileName = QStringLiteral("Logins.json");
constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

// Guards every static below.
std::mutex g_mutex;
QList<platform::FetchCookie> g_cookies;
// When the file held was last changed, as read; invalid: never read.
QDateTime g_readStamp;
QString g_readPath;

// An empty folder, which profileFolder() returns on failure, stays an empty path; joined blindly
// it would name a file in the root folder.
QString filePathOf(const QString& folder)
{
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}

// The file's path, without making any folder: reading makes none.
QString readPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return data + QLatin1Char('/') + VQFileManagement::applicationFolderName() + QLatin1Char('/') +
           folderName + QLatin1Char('/') + fileName;
}

// hostOnly is part of the identity too: a host-only cookie and a domain-wide one of the same name,
// domain and path are kept side by side.
bool sameCookie(const platform::FetchCookie& a, const platform::FetchCookie& b)
{
    return a.name == b.name && a.domain == b.domain && a.path == b.path && a.hostOnly == b.hostOnly;
}

// An expiry of zero or less means the cookie has no end. The final second counts as expired: with
// expiresSecs 100 the cookie is gone when now is 100.
bool isExpired(const platform::FetchCookie& cookie, qint64 now)
{
    return cookie.expiresSecs > 0 && cookie.expiresSecs <= now;
}

// A missing file gives an invalid stamp, which refreshLocked() relies on to tell it from an
// unchanged one.
QDateTime stampOf(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

// ".Example.org" becomes "example.org", and an empty path becomes "/"; otherwise sameCookie()
// would take two spellings of one cookie for two cookies.
platform::FetchCookie normalised(platform::FetchCookie cookie)
{
    cookie.domain = cookie.domain.toLower();
    while (cookie.domain.startsWith(QLatin1Char('.')))
        cookie.domain.remove(0, 1);
    if (cookie.path.isEmpty())
        cookie.path = QStringLiteral("/");
    return cookie;
}

// Expects a normalised cookie: a domain made of dots alone is empty, and so refused, only after
// normalised() has stripped it.
bool isKeepable(const platform::FetchCookie& cookie)
{
    return !cookie.name.isEmpty() && !cookie.domain.isEmpty() &&
           cookie.name.size() + cookie.value.size() <= VQSiteCookies::maxCookieBytes &&
           cookie.domain.size() <= 255 && cookie.path.size() <= 1024;
}

// The file's cookies (g_mutex held), read again when it changed since it was read.
void refreshLocked(const QString& path)
{
    // Taken before the file is read: if the file changes during the read, the stamp kept is the
    // older one and the next call reads again.
    const QDateTime stamp = stampOf(path);
    // An invalid stamp is never taken as unchanged, so a missing file always reaches the clearing
    // below, and clear() can force a new read by resetting the stamp.
    if (path == g_readPath && stamp == g_readStamp && g_readStamp.isValid())
        return;
    g_readPath = path;
    g_readStamp = stamp;
    g_cookies.clear();
    if (!stamp.isValid())
        return;
    QString error;
    const std::optional<QByteArray> bytes = VQApplicationFile::readAll(path, maxFileBytes, &error);
    if (!bytes)
        return;
    // Malformed JSON or a missing key ends in an empty array here, so the loop simply has nothing
    // to do.
    const QJsonArray list = QJsonDocument::fromJson(*bytes).object().value(u"cookies").toArray();
    for (const QJsonValue& value : list) {
        if (g_cookies.size() >= VQSiteCookies::maxCookies)
            break;
        const QJsonObject object = value.toObject();
        platform::FetchCookie cookie;
        // Name and value are raw bytes, which a JSON string cannot hold unchanged; hence the
        // Base64, matched in writeLocked().
        cookie.name = QByteArray::fromBase64(object.value(u"name").toString().toLatin1());
        cookie.value = QByteArray::fromBase64(object.value(u"value").toString().toLatin1());
        cookie.domain = object.value(u"domain").toString();
        cookie.path = object.value(u"path").toString();
        // An entry without this key counts as host-only, while a missing "secure" counts as false.
        cookie.hostOnly = object.value(u"hostOnly").toBool(true);
        cookie.secure = object.value(u"secure").toBool();
        cookie.expiresSecs = qint64(object.value(u"expires").toDouble());
        cookie = normalised(cookie);
        // The same limits as in put(), so a file changed by other means cannot bring in entries
        // that put() would refuse.
        if (isKeepable(cookie))
            g_cookies.append(cookie);
    }
}

void writeLocked(const QString& path)
{
    if (path.isEmpty())
        return;
    QJsonArray list;
    for (const platform::FetchCookie& cookie : std::as_const(g_cookies)) {
        QJsonObject object;
        object.insert(u"name", QString::fromLatin1(cookie.name.toBase64()));
        object.insert(u"value", QString::fromLatin1(cookie.value.toBase64()));
        object.insert(u"domain", cookie.domain);
        object.insert(u"path", cookie.path);
        object.insert(u"hostOnly", cookie.hostOnly);
        object.insert(u"secure", cookie.secure);
        // JSON numbers are doubles, which hold whole seconds exactly up to 2^53.
        object.insert(u"expires", double(cookie.expiresSecs));
        list.append(object);
    }
    QJsonObject root;
    root.insert(u"cookies", list);
    QString error;
    // The writer makes the file readable by its owner only.
    VQApplicationFile::writeReplacing(path, QJsonDocument(root).toJson(QJsonDocument::Compact),
                                      false, &error);
    // Takes over the stamp of the file just written, so that the next refreshLocked() does not
    // read our own change back in.
    g_readStamp = stampOf(path);
}

} // namespace

QString VQSiteCookies::profileFolder()
{
    const QString folder = VQFileManagement::pathInApplicationFolderForFile(folderName);
    if (!VQApplicationFile::ensureFolder(folder))
        return {};
    return folder;
}

QList<platform::FetchCookie> VQSiteCookies::forAddress(const QString& address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme();
    // Any other scheme, and an address without one, gets no cookies.
    if (scheme != u"http" && scheme != u"https")
        return {};
    const QString host = url.host().toLower();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString path = readPath();
    const std::lock_guard lock(g_mutex);
    refreshLocked(path);
    QList<platform::FetchCookie> matching;
    // Expired cookies are passed over but stay in the list; this call never writes the file.
    for (const platform::FetchCookie& cookie : std::as_const(g_cookies))
        if (cookie.matchesHost(host) && !isExpired(cookie, now))
            matching.append(cookie);
    return matching;
}

// Cookies past their expiry may be among them, as the filtering is done in forAddress(). The list
// is returned by value, so the caller can use it after the mutex is released.
QList<platform::FetchCookie> VQSiteCookies::all()
{
    const QString path = readPath();
    const std::lock_guard lock(g_mutex);
    refreshLocked(path);
    return g_cookies;
}

void VQSiteCookies::put(const platform::FetchCookie& given)
{
    const platform::FetchCookie cookie = normalised(given);
    if (!isKeepable(cookie))
        return;
    if (isExpired(cookie, QDateTime::currentSecsSinceEpoch())) {
        // Must come before the lock below: remove() takes g_mutex itself, and a std::mutex locked
        // twice by one thread does not work.
        remove(cookie);
        return;
    }
    // Making the folder is done before the mutex is taken.
    const QString path = filePathOf(profileFolder());
    const std::lock_guard lock(g_mutex);
    refreshLocked(path);
    for (platform::FetchCookie& kept : g_cookies) {
        if (sameCookie(kept, cookie)) {
            // A site often sets the same cookie again; an identical one costs no rewrite of the
            // file.
            if (kept == cookie)
                return;
            kept = cookie;
            writeLocked(path);
            return;
        }
    }
    // The first entry is the one added longest ago. A replaced cookie keeps its place, so an
    // update does not save it from being pushed out.
    if (g_cookies.size() >= maxCookies)
        g_cookies.removeFirst();
    g_cookies.append(cookie);
    writeLocked(path);
}

void VQSiteCookies::remove(const platform::FetchCookie& given)
{
    const platform::FetchCookie cookie = normalised(given);
    const QString path = filePathOf(profileFolder());
    const std::lock_guard lock(g_mutex);
    refreshLocked(path);
    const qsizetype removed = g_cookies.removeIf(
        [&](const platform::FetchCookie& kept) { return sameCookie(kept, cookie); });
    if (removed > 0)
        writeLocked(path);
}

void VQSiteCookies::clear()
{
    const QString path = readPath();
    const std::lock_guard lock(g_mutex);
    g_cookies.clear();
    if (!path.isEmpty())
        VQApplicationFile::remove(path);
    // With the stamp invalid, the next call looks at the file again, so cookies that another
    // process writes after this are picked up.
    g_readPath = path;
    g_readStamp = QDateTime();
}

void VQSiteCookies::restrictToOwner(const QString& folder)
{
    if (folder.isEmpty() || !VQApplicationFile::isRealFolder(folder))
        return;
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    // Hidden and System bring in dot files and special files, which the iterator would otherwise
    // leave out. It does not descend through linked folders.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // chmod() follows links, so it would change the target, which may lie outside the folder.
        if (info.isSymLink())
            continue;
        const QByteArray path = QFile::encodeName(info.absoluteFilePath());
        ::chmod(path.constData(), info.isDir() ? S_IRWXU : (S_IRUSR | S_IWUSR));
    }
}
