// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QVariant>

class QTabWidget;
class QWidget;

/// \file
/// Finding a tab by its identifier. A tab's identifier is its page widget's "identifier"
/// property when set, otherwise the page's objectName.
namespace KXExtensions {

/// The page of the first tab whose identifier equals identifier, or nullptr.
KX_EXPORT QWidget* tabViewItemWithIdentifier(const QTabWidget* tabs, const QVariant& identifier);

} // namespace KXExtensions
