// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWebEngineProfile;

// Vantquill's own browser profile: its storage (cookies, local storage, cache) in a folder of
// the application folder that only its owner may enter, never a browser's. Downloads are
// refused. Every cookie of the profile is kept in VQSiteCookies as well, so that plain fetches
// send a site's log-in too. Lives on the UI thread, which Qt WebEngine needs.
class VQBrowserProfile : public QObject
{
    Q_OBJECT

public:
    // Why a profile cannot be made here (no graphical application, the web engine's helper
    // program missing), or empty when it can.
    static QString problem();

    explicit VQBrowserProfile(QObject* parent = nullptr);
    ~VQBrowserProfile() override;

    QWebEngineProfile* profile() const { return m_profile.get(); }

    // Forgets every cookie (log-ins) of the profile and of plain fetches.
    void forgetLogins();
    // Makes the profile's files readable by their owner only, also those the engine has
    // written since.
    void restrictFiles() const;

private:
    QString m_folder;
    std::unique_ptr<QWebEngineProfile> m_profile;
};
