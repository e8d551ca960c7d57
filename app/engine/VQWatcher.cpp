// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcher.h"

#include <QCryptographicHash>

namespace {
// A non-null empty string: a new watcher's title and address are empty, not absent.
QString emptyString()
{
    return QString(QLatin1String(""));
}
} // namespace

VQWatcher::VQWatcher() : m_title(emptyString()), m_url(emptyString()) {}

VQWatcher::VQWatcher(const QString& url) : VQWatcher()
{
    setUrl(url);
}

VQWatcher::VQWatcher(const QString& url, const QString& title) : VQWatcher(url)
{
    setTitle(title);
}

VQWatcher::VQWatcher(BlankTag) {}

VQWatcher VQWatcher::blank()
{
    return VQWatcher(BlankTag{});
}

QString VQWatcher::digestOfText(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void VQWatcher::setValidators(const QString& requestedAddress,
                              const platform::FetchValidators& value)
{
    if (value.isEmpty() || requestedAddress.isEmpty()) {
        m_validatedAddress.clear();
        m_validators = {};
        return;
    }
    m_validatedAddress = requestedAddress;
    m_validators = value;
}

void VQWatcher::noteContentBasis(int preference)
{
    if (m_contentBasis.isEmpty() && !m_lastContent.isNull())
        m_contentBasis = m_settings.reductionBasis(preference);
}
