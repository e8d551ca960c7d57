// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/VQBrowserProfile.h"

#include "engine/VQSiteCookies.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace {

// Giving the profile a name makes it disk-based; a QWebEngineProfile made without one is
// off-the-record and keeps nothing.
const QString profileName = QStringLiteral("Vantquill");

platform::FetchCookie fetchCookieOf(const QNetworkCookie& cookie)
{
    platform::FetchCookie kept;
    kept.name = cookie.name();
    kept.value = cookie.value();
    QString domain = cookie.domain();
    // A cookie whose domain starts with a dot was set for the hosts below it too.
    kept.hostOnly = !domain.startsWith(QLatin1Char('.'));
    // The dots are stripped only after hostOnly was read from them: ".Example.com" becomes
    // "example.com" with hostOnly false, "example.com" stays as it is with hostOnly true.
    while (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    kept.domain = domain.toLower();
    kept.path = cookie.path();
    kept.secure = cookie.isSecure();
    // A session cookie has no valid expiration date to convert, so 0 marks it.
    kept.expiresSecs = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
    return kept;
}

} // namespace

// VQPageRenderer::profile() makes a profile only when this returns empty; the constructor does not
// check again.
QString VQBrowserProfile::problem()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QCoreApplication::translate("VQBrowserProfile",
                                           "pages are rendered only by a graphical application");
    // A path set in the environment wins over the one in Qt's own installation.
    QString helper = qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH");
    if (helper.isEmpty())
        helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                 QStringLiteral("/QtWebEngineProcess");
    const QFileInfo info(helper);
    if (!info.isFile() || !info.isExecutable())
        return QCoreApplication::translate("VQBrowserProfile",
                                           "Qt WebEngine cannot start: its helper program %1 is "
                                           "missing")
            .arg(helper);
    return {};
}

VQBrowserProfile::VQBrowserProfile(QObject* parent)
    : QObject(parent), m_folder(VQSiteCookies::profileFolder())
{
    // Pages must be deleted before their profile, which is why ~VQPageRenderer deletes its pages
    // before it resets this object.
    m_profile = std::make_unique<QWebEngineProfile>(profileName);
    m_profile->setPersistentStoragePath(m_folder + QStringLiteral("/Storage"));
    m_profile->setCachePath(m_folder + QStringLiteral("/Cache"));
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    // Log-ins of a session are kept too: a watcher checks long after the window closed.
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    connect(m_profile.get(), &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });

    QWebEngineCookieStore* store = m_profile->cookieStore();
    // Connected before loadAllCookies(), so that the stored cookies reach VQSiteCookies too.
    connect(store, &QWebEngineCookieStore::cookieAdded, this,
            [](const QNetworkCookie& cookie) { VQSiteCookies::put(fetchCookieOf(cookie)); });
    // The same conversion as for adding, so a removal carries the same normalized domain and path.
    connect(store, &QWebEngineCookieStore::cookieRemoved, this,
            [](const QNetworkCookie& cookie) { VQSiteCookies::remove(fetchCookieOf(cookie)); });
    // The cookies stored before come in through cookieAdded.
    store->loadAllCookies();
    restrictFiles();
}

VQBrowserProfile::~VQBrowserProfile()
{
    // Covers files written since the last pass, which VQPageRenderer makes after a page finishes.
    restrictFiles();
}

void VQBrowserProfile::forgetLogins()
{
    m_profile->cookieStore()->deleteAllCookies();
    // The engine deletes its cookies asynchronously, so the copies for plain fetches are cleared
    // here without waiting for cookieRemoved.
    VQSiteCookies::clear();
}

void VQBrowserProfile::restrictFiles() const
{
    VQSiteCookies::restrictToOwner(m_folder);
}
