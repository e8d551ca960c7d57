// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shell/VQLoginWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class VQPageRenderer;

// The Watcher menu's "Log In to Site…", which opens a browser window on the selected
// watcher's page in Vantquill's own profile, and "Forget Logins", which drops every log-in
// kept there. Where the web engine cannot start, logging in says why.
class VQLoginCommands : public QObject
{
    Q_OBJECT

public:
    // selectedAddress answers the address of the one selected watcher, or empty.
    VQLoginCommands(VQPageRenderer& renderer, QWidget* window,
                    std::function<QString()> selectedAddress, QObject* parent = nullptr);

    // Adds both commands to the end of menu (after a separator); the first follows the
    // selection whenever the menu opens.
    void addTo(QMenu* menu);

    QAction* logInAction() const { return m_logIn; }
    QAction* forgetAction() const { return m_forget; }
    // The log-in window open now, or null.
    VQLoginWindow* loginWindow() const { return m_loginWindow; }

    void logIn();
    void forgetLogins();

private:
    VQPageRenderer& m_renderer;
    QPointer<QWidget> m_window;
    std::function<QString()> m_selectedAddress;
    QAction* m_logIn = nullptr;
    QAction* m_forget = nullptr;
    QPointer<VQLoginWindow> m_loginWindow;
};
