// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQApplicationIdentity.h"

#include <QCoreApplication>

namespace VQApplicationIdentity {

void apply()
{
    // A QSettings made without names finds its file by the organisation and application names, so
    // one made earlier would use another place.
    QCoreApplication::setOrganizationName(QString::fromLatin1(organisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(application));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(version));
}

} // namespace VQApplicationIdentity
