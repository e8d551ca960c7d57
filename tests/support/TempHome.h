// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vqtest {

// Points HOME and the XDG folders at a fresh temporary folder and turns on QStandardPaths'
// test mode, so a test never touches the real home. Create it before the first QSettings or
// QStandardPaths use (VQ_TEST_MAIN does).
class TempHome
{
public:
    TempHome();
    QString path() const { return m_dir.path(); }
    // Where the application folder "Quillmark" lives in this home (GenericDataLocation).
    QString dataLocation() const;
    // The process environment for a child process (the real executable) that should use this
    // home; test mode does not reach children, so the XDG variables say the same places.
    QStringList childEnvironment() const;

private:
    QTemporaryDir m_dir;
};

} // namespace vqtest
