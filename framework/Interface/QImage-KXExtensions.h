// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"
#include "platform/Bundle.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>

/// \file
/// Image lookups by name in the bundle of a class, and point/pixel size normalisation for
/// QImage. Sizes in points are pixels / devicePixelRatio.
namespace KXExtensions {

/// The image registered under the name in the process-wide named-image table when it is there
/// and at least one point wide; otherwise the bundle's image resource of that name, loaded and
/// registered under the name so that later lookups answer the same image. Absent when neither
/// has it or the file is no readable image.
KX_EXPORT std::optional<QImage> imageNamed(const QString& name, const platform::Bundle& bundle);

/// imageNamed() in the bundle registered for the class key (platform::Bundle::classKey); only
/// the named-image table is consulted when the class has no bundle.
KX_EXPORT std::optional<QImage> imageNamedInBundleForClass(const QString& name,
                                                           const std::string& classKey);

/// imageNamedInBundleForClass() for the class T.
template <typename T> std::optional<QImage> imageNamedInBundleForClass(const QString& name)
{
    return imageNamedInBundleForClass(name, platform::Bundle::classKey<T>());
}

/// The same lookup with the calling image class as the class: for an image class T (QImage
/// or a subclass), its own bundle.
template <typename T = QImage> std::optional<QImage> imageInClassBundleNamed(const QString& name)
{
    return imageNamedInBundleForClass<T>(name);
}

/// Makes the image's size in points equal its size in pixels (device pixel ratio 1) and
/// answers the image. A null image is left as it is.
KX_EXPORT QImage& normalizeSize(QImage& image);

} // namespace KXExtensions
