// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the watcher list lives in the test's temporary home, and reading it back.

#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace vqtest {

inline QString appFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillmark");
}

inline QString watchersPath()
{
    return appFolder() + QStringLiteral("/Watchers");
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace vqtest
