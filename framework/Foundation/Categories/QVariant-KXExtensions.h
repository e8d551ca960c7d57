// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QString>
#include <QVariant>

namespace KXExtensions {

/// The text form of a value, as templates, comma lists and HTTP forms insert it: a string is
/// itself; integers and floating-point numbers their usual decimal form ("42", "0.5", "1e+20");
/// a boolean "1" or "0"; an invalid value the empty string; anything else QVariant::toString().
KX_EXPORT QString description(const QVariant& value);

} // namespace KXExtensions
