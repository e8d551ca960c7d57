// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// The system tray: the icon with the badge and the count, its menu, and closing the main
// window while the application keeps checking there. Operations of VQAppController.

#include "shell/VQAppController.h"

#include "engine/VQApplicationIdentity.h"
#include "engine/VQPreferences.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

void VQAppController::setupTray()
{
    // Closing the main window ends the run only when windowWillClose() says so; a hidden
    // window and a preferences panel closed after it must not end it behind the tray's back.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    m_trayMenu = std::make_unique<QMenu>();
    QAction* show = m_trayMenu->addAction(tr("Show Vantquill"));
    show->setObjectName(QStringLiteral("trayShowAction"));
    connect(show, &QAction::triggered, this, &VQAppController::activateWindow);
    QAction* checkNow = m_trayMenu->addAction(tr("Check Now"));
    checkNow->setObjectName(QStringLiteral("trayCheckNowAction"));
    connect(checkNow, &QAction::triggered, this, [this, checkNow] { checkNowAction(checkNow); });
    // While a cycle runs, Check Now is off, as in the main menu.
    connect(this, &VQAppController::currentlyCheckingChanged, checkNow,
            [checkNow](bool checking) { checkNow->setEnabled(!checking); });
    QAction* openUpdated = m_trayMenu->addAction(tr("Open Updated Pages"));
    openUpdated->setObjectName(QStringLiteral("trayOpenUpdatedAction"));
    openUpdated->setEnabled(false);
    connect(openUpdated, &QAction::triggered, this,
            [this, openUpdated] { launchAllNewURLsAction(openUpdated); });
    m_trayMenu->addSeparator();
    QAction* quit = m_trayMenu->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("trayQuitAction"));
    connect(quit, &QAction::triggered, this, [this, quit] { quitAction(quit); });

    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_trayIcon->setToolTip(trayToolTipForCount(0));
    m_trayIcon->setContextMenu(m_trayMenu.get());
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The context menu opens by itself.
                if (reason != QSystemTrayIcon::Context)
                    activateWindow();
            });
    m_trayIcon->show();
}

void VQAppController::updateTray(int count)
{
    if (m_trayMenu)
        if (auto* openUpdated = m_trayMenu->findChild<QAction*>(
                QStringLiteral("trayOpenUpdatedAction"), Qt::FindDirectChildrenOnly))
            openUpdated->setEnabled(count > 0);
    if (m_trayIcon)
        m_trayIcon->setToolTip(trayToolTipForCount(count));
}

QString VQAppController::trayToolTipForCount(int count)
{
    const QString name = QString::fromLatin1(VQApplicationIdentity::application);
    if (count <= 0)
        return name;
    return tr("%1: %n pages updated", nullptr, count).arg(name);
}

bool VQAppController::keepsRunningInTray() const
{
    return VQPreferences::getKeepInTrayPref() != 0 && m_trayIcon && m_trayIcon->isVisible() &&
           QSystemTrayIcon::isSystemTrayAvailable();
}

void VQAppController::quitAction(QObject*)
{
    saveWindowState();
    if (m_terminationHandler)
        m_terminationHandler();
}
