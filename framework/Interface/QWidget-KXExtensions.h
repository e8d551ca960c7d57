// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <memory>

class QWidget;

/// \file
/// A widget used as the holder of one exchangeable child view.
namespace KXExtensions {

/// The first child widget of view (in child order), or nullptr when it has none.
KX_EXPORT QWidget* subview(const QWidget* view);

/// Replaces the first child widget by newView, which takes over its geometry; with no child,
/// newView is added with its own geometry, after any other children. Nothing happens when
/// newView is already first. The replaced child is detached, hidden and handed to the caller
/// (release() it to keep it for later; dropping the result deletes it).
KX_EXPORT std::unique_ptr<QWidget> setSubview(QWidget* view, QWidget* newView);

} // namespace KXExtensions
