// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class VQWatchersWorker;

// The commands about the application itself: About Vantquill, About Qt, the product's web
// site and the preferences. UI thread.
//
// Their texts keep the translation context "VQAppController", in which they are translated.
class VQApplicationCommands : public QObject
{
    Q_OBJECT

public:
    // What the commands need of the window around them.
    struct Context
    {
        // The list; null once it is gone.
        std::function<VQWatchersWorker*()> list;
        // The window the boxes and the preferences belong to (may be null).
        std::function<QWidget*()> window;
        std::function<void(const QString& text)> showStatus;
        // (Re)starts the checking timer after the frequency preference changed.
        std::function<void()> scheduleCheckingTimer;
        // Saves the list soon, after the watchers' fields changed without announcement.
        std::function<void()> scheduleSave;
    };

    explicit VQApplicationCommands(Context context, QObject* parent = nullptr);

    void visitWebSiteAction();
    void displayPreferencesAction();
    // Name, version, what it does, licence and the KXFramework version; Qt's own box.
    void aboutAction();
    void aboutQtAction();

private:
    QWidget* window() const { return m_context.window ? m_context.window() : nullptr; }

    Context m_context;
};
