// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQLoginCommands.h"

#include "engine/VQSiteCookies.h"
#include "render/VQBrowserProfile.h"
#include "render/VQPageRenderer.h"
#include "shell/VQLoginWindow.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace {

bool isWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https");
}

} // namespace

VQLoginCommands::VQLoginCommands(VQPageRenderer& renderer, QWidget* window,
                                 std::function<QString()> selectedAddress, QObject* parent)
    : QObject(parent), m_renderer(renderer), m_window(window),
      m_selectedAddress(std::move(selectedAddress))
{
    m_logIn = new QAction(tr("Log &In to Site…"), this);
    m_logIn->setObjectName(QStringLiteral("logInToSiteAction"));
    m_logIn->setStatusTip(tr("Open the selected watcher's page in a browser window of "
                             "Vantquill's own, to log in to its site for the checks"));
    m_forget = new QAction(tr("&Forget Logins"), this);
    m_forget->setObjectName(QStringLiteral("forgetLoginsAction"));
    m_forget->setStatusTip(tr("Drop every log-in that Vantquill keeps for checking pages"));
    connect(m_logIn, &QAction::triggered, this, &VQLoginCommands::logIn);
    connect(m_forget, &QAction::triggered, this, &VQLoginCommands::forgetLogins);
}

// Only the first command depends on the selection, and its state is worked out each time the menu
// is about to open, not when the selection changes. logIn() therefore repeats the check for calls
// that come another way.
void VQLoginCommands::addTo(QMenu* menu)
{
    if (!menu)
        return;
    menu->addSeparator();
    menu->addAction(m_logIn);
    menu->addAction(m_forget);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_logIn->setEnabled(m_selectedAddress && isWebAddress(m_selectedAddress()));
    });
}

void VQLoginCommands::logIn()
{
    const QString address = m_selectedAddress ? m_selectedAddress().trimmed() : QString();
    if (!isWebAddress(address))
        return;
    // Null when the browser profile cannot be had; the renderer then tells the reason through
    // problem().
    VQBrowserProfile* profile = m_renderer.profile();
    if (!profile) {
        QMessageBox::warning(m_window, tr("Log In to Site"),
                             tr("The browser window cannot open: %1").arg(m_renderer.problem()));
        return;
    }
    // One window at a time: the one open before gives way to the new one.
    if (m_loginWindow)
        m_loginWindow->close();
    // The window deletes itself when closed, so nothing here does; the guarded pointer turns null
    // by itself and loginWindow() then answers null.
    m_loginWindow = new VQLoginWindow(profile, address, m_window);
    m_loginWindow->show();
    m_loginWindow->raise();
    m_loginWindow->activateWindow();
}

// An open log-in window is closed first, while the profile still holds what its close handler
// works on. Without a profile the cookies in VQSiteCookies are cleared directly, so the command
// also has an effect where the web engine cannot start.
void VQLoginCommands::forgetLogins()
{
    if (m_loginWindow)
        m_loginWindow->close();
    if (VQBrowserProfile* profile = m_renderer.profile())
        profile->forgetLogins();
    else
        VQSiteCookies::clear();
}
