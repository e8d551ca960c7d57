// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QString>

/// \file
/// File-manager helpers: the per-user folder for temporary items, paths in the user's data
/// folder, and the resolution of alias files (symbolic links, chains followed to the end).
/// Paths are POSIX paths; a null QString means absent.
namespace KXExtensions {

/// The current user's folder for temporary items, "KXTemporaryItems-<uid>" in the system's
/// temporary folder (QStandardPaths::TempLocation), created on demand, readable only by the
/// user. Null when it cannot be created, or when something else (a file, a link, a folder of
/// another user or open to others) is in its place.
KX_EXPORT QString temporaryDirectory();

/// The user's data folder (QStandardPaths::GenericDataLocation, an absolute path) followed by
/// "/" and the relative path, which may itself hold several parts ("Quillmark/Watchers").
KX_EXPORT QString pathFromUserLibraryPath(const QString& relativePath);

/// The absolute path of the final target of the symbolic link at path, following links to
/// links to the end. Null when path is no symbolic link, the final target does not exist, or
/// the links form a loop.
KX_EXPORT QString pathResolved(const QString& path);
/// True when pathResolved() answers a path.
KX_EXPORT bool isAliasPath(const QString& path);
/// pathResolved(), or path itself when that is null.
KX_EXPORT QString resolveAliasPath(const QString& path);

} // namespace KXExtensions
