// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/VQRequestFilter.h"

#include <QUrl>

VQRequestFilter::VQRequestFilter(std::function<void()> activity, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_activity(std::move(activity))
{}

bool VQRequestFilter::allows(QWebEngineUrlRequestInfo::ResourceType type, const QString& scheme)
{
    if (scheme != u"http" && scheme != u"https")
        return false;
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeObject:
    case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
    case QWebEngineUrlRequestInfo::ResourceTypePrefetch:
    case QWebEngineUrlRequestInfo::ResourceTypePing:
    case QWebEngineUrlRequestInfo::ResourceTypeCspReport:
        return false;
    // Types not named above go through, such as frames, scripts, style sheets and XMLHttpRequest,
    // and so would a type added to Qt's enumeration.
    default:
        return true;
    }
}

void VQRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!allows(info.resourceType(), info.requestUrl().scheme())) {
        // Returns before the callback, so a page that keeps asking for refused images or pings
        // does not put off its quiet period.
        info.block(true);
        return;
    }
    // Calling an empty std::function would throw.
    if (m_activity)
        m_activity();
}
