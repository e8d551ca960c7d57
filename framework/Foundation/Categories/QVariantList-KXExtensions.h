// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QString>
#include <QVariantList>

namespace KXExtensions {

/// The elements' text forms (description()) joined with ", "; empty for an empty list.
KX_EXPORT QString toCommaString(const QVariantList& list);

} // namespace KXExtensions
