// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Building blocks for keyed archives written by hand in tests, in the form the original
// platform's archiver produces.

#include "platform/PropertyList.h"

#include <QStringList>
#include <QVariant>

namespace vqtest {

inline QVariant uid(quint64 value)
{
    return QVariant::fromValue(platform::PropertyListUid{value});
}

inline QVariantMap classRecord(const QStringList& classes)
{
    return {{QStringLiteral("$classname"), classes.first()}, {QStringLiteral("$classes"), classes}};
}

inline QVariantMap archive(const QVariantMap& top, const QVariantList& objects)
{
    return {{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
            {QStringLiteral("$version"), qlonglong(100000)},
            {QStringLiteral("$top"), top},
            {QStringLiteral("$objects"), objects}};
}

} // namespace vqtest
