// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <functional>

// What a page rendered for a check may load: its documents, style sheets, scripts and the
// data its scripts ask for, over http and https only. Images, media, fonts, plug-ins,
// prefetches and pings are refused, as is any other scheme. Every request let through is
// told to the activity callback, so that the renderer sees when the network goes quiet.
// Called on the UI thread (Qt WebEngine 6 calls interceptors there).
class VQRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit VQRequestFilter(std::function<void()> activity, QObject* parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // Whether a request of this resource type to this scheme goes through.
    static bool allows(QWebEngineUrlRequestInfo::ResourceType type, const QString& scheme);

private:
    std::function<void()> m_activity;
};
