// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/TextFetch.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class VQBrowserProfile;

// Renders pages for checks with Qt WebEngine, which lives on the UI thread: a fetching thread
// hands its request over and waits (cancellable: its cancel flag is looked at every few
// milliseconds), so the UI thread never waits for a page. Called on the UI thread itself (a
// command without a window), it runs the events there until the page is done.
//
// While it lives it is the renderer of VQPageFetch. The browser profile is made on first use,
// so a program that renders nothing never starts the web engine. Where the web engine cannot
// start, rendered fetches fail and say why.
//
// Lock discipline: one mutex (in a state shared with the installed fetch function) guards the
// pointer to the renderer; a fetching thread holds it only while posting its request, and the
// destructor takes it to take the renderer away, so no request reaches a renderer that went.
class VQPageRenderer : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDeadline{20'000};
    static constexpr std::chrono::milliseconds defaultQuietPeriod{500};

    // Before the application object is made: what Qt WebEngine needs set by then (shared
    // OpenGL contexts), and its sandbox off when run as root, where it cannot start with it.
    static void prepareApplication();

    explicit VQPageRenderer(QObject* parent = nullptr);
    ~VQPageRenderer() override;

    // How long a page may take at most, and how long the network must be quiet after it
    // loaded. For tests; the defaults are what the program uses.
    void setDeadline(std::chrono::milliseconds deadline);
    void setQuietPeriod(std::chrono::milliseconds quiet);

    // The page at address as a browser shows it; from any thread.
    platform::FetchResult render(const QString& address);

    // The profile pages are rendered in, made when first asked for; null when the web engine
    // cannot start here (problem() says why). UI thread only.
    VQBrowserProfile* profile();
    QString problem() const;

private:
    struct Job;
    struct Gate;
    void start(const std::shared_ptr<Job>& job);
    platform::FetchResult renderHere(const QString& address, const platform::CancelFlag& cancel);

    std::shared_ptr<Gate> m_gate;
    std::unique_ptr<VQBrowserProfile> m_profile;
    std::chrono::milliseconds m_deadline = defaultDeadline;
    std::chrono::milliseconds m_quietPeriod = defaultQuietPeriod;
};
