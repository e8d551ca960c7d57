// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QImage-KXExtensions.h"

#include "platform/NamedImages.h"

#include <QImageReader>

namespace KXExtensions {

// Looks images up by name, first in the shared named-image table and then in a bundle, whose
// loaded file is added to that table. The class-based lookup finds the bundle and hands over to
// imageNamed().
std::optional<QImage> imageNamed(const QString& name, const platform::Bundle& bundle)
{
    if (const std::optional<QImage> registered = platform::namedImage(name)) {
        // An image without width counts as not found, so the bundle's file replaces it.
        if (registered->deviceIndependentSize().width() != 0.0)
            return registered;
    }
    const std::optional<QString> path = bundle.pathForImageResource(name);
    if (!path)
        return std::nullopt;
    QImageReader reader(*path);
    const QImage loaded = reader.read();
    if (loaded.isNull())
        return std::nullopt;
    // Registered only after a successful read, so a failed load leaves the table unchanged and the
    // next call tries the file again.
    platform::setNamedImage(name, loaded);
    return loaded;
}

std::optional<QImage> imageNamedInBundleForClass(const QString& name, const std::string& classKey)
{
    if (const std::optional<platform::Bundle> bundle = platform::Bundle::bundleForClass(classKey))
        return imageNamed(name, *bundle);
    const std::optional<QImage> registered = platform::namedImage(name);
    if (registered && registered->deviceIndependentSize().width() != 0.0)
        return registered;
    return std::nullopt;
}

QImage& normalizeSize(QImage& image)
{
    // Changes the ratio and not the pixels: 200 pixels at ratio 2 go from 100 points wide to 200.
    if (!image.isNull())
        image.setDevicePixelRatio(1.0);
    return image;
}

} // namespace KXExtensions
