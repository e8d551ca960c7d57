// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/TextFetch.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class VQRequestFilter;

// One page loaded off-screen with its scripts on, as a browser would show it, until it has
// loaded and no request has started for the quiet period, at most until the deadline; then
// its document (the DOM as HTML) is the result. A page still loading at the deadline fails
// and says so; one that loaded but keeps asking for more is taken as it is then. Pop-ups,
// dialogs and downloads are refused, navigations only go to http and https. Lives on the UI
// thread and finishes once.
class VQRenderedPage : public QObject
{
    Q_OBJECT

public:
    VQRenderedPage(QWebEngineProfile* profile, std::chrono::milliseconds deadline,
                   std::chrono::milliseconds quietPeriod, QObject* parent = nullptr);
    ~VQRenderedPage() override;

    // Starts loading address; finished follows, also at once for an address that is not http
    // or https.
    void load(const QString& address);
    // Ends the load with a Cancelled failure (when it has not finished yet).
    void cancel();

    bool isFinished() const { return m_finished; }

Q_SIGNALS:
    void finished(const platform::FetchResult& result);

private:
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void takeDocument();
    void finish(platform::FetchResult result);
    void fail(platform::FetchFailure::Kind kind, const QString& detail = {}, int httpStatus = 0);

    std::chrono::milliseconds m_deadline;
    std::unique_ptr<VQRequestFilter> m_filter;
    std::unique_ptr<QWebEnginePage> m_page;
    QTimer m_deadlineTimer;
    QTimer m_quietTimer;
    bool m_loaded = false;
    bool m_takingDocument = false;
    bool m_finished = false;
};
