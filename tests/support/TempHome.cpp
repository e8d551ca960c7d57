// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TempHome.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace vqtest {

TempHome::TempHome()
{
    const QString home = m_dir.path();
    QDir(home).mkpath(QStringLiteral(".qttest/share"));
    QDir(home).mkpath(QStringLiteral(".qttest/config"));
    QDir(home).mkpath(QStringLiteral(".qttest/cache"));
    qputenv("HOME", home.toUtf8());
    // Test mode puts the writable locations under ~/.qttest; the XDG variables name the same
    // folders so that child processes agree with the test.
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.qttest/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.qttest/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.qttest/cache")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

QString TempHome::dataLocation() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QStringList TempHome::childEnvironment() const
{
    return QProcessEnvironment::systemEnvironment().toStringList();
}

} // namespace vqtest
