// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <optional>

class QComboBox;

/// \file
/// Tag lookups for pop-up buttons. A QComboBox item's tag is its item data (Qt::UserRole) read
/// as an integer; items without data carry no tag.
namespace KXExtensions {

/// Selects the first item whose tag equals tag; when no item has it the selection stays.
KX_EXPORT void selectItemWithTag(QComboBox* popup, int tag);

/// The index of the first item whose tag equals tag, or absent.
KX_EXPORT std::optional<int> itemWithTag(const QComboBox* popup, int tag);

} // namespace KXExtensions
