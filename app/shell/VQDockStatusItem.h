// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>

#include <cstdint>
#include <functional>
#include <optional>

// A count drawn over the application's icon: a badge built from a left cap, a repeated centre
// piece and a right cap, holding a number in bold type and optionally a small image left of
// it. Every live item is in a class-wide registry; every change to a visible item recomposes
// the application icon from the plain icon and all registered items, and hands it on as the
// window icon, the tray icon and the launcher-entry count.
//
// Not thread-safe: use the class from the UI thread only.
class VQDockStatusItem
{
public:
    // The count value that means "no count to show".
    static constexpr std::uint32_t NoCount = 0x7FFFFFFF;

    // Hidden, no count, registered. Does not redraw.
    VQDockStatusItem();
    // The same with a small image drawn left of the number.
    explicit VQDockStatusItem(const QImage& icon);
    // Unregisters the item; a visible one disappears from the icon at once.
    ~VQDockStatusItem();
    VQDockStatusItem(const VQDockStatusItem&) = delete;
    VQDockStatusItem& operator=(const VQDockStatusItem&) = delete;

    // Stores the count; a visible item recomposes the icon when it changed.
    void setCount(std::uint32_t count);
    void setNoCount() { setCount(NoCount); }
    std::uint32_t count() const { return m_count; }
    void hide();
    void show();
    bool isHidden() const { return m_isHidden; }

    // Where a recomposed icon goes: the image and, when a visible item holds a count, that
    // count (the first registered such item). The default presenter sets the window icon,
    // the tray icon and sends the launcher-entry update.
    using Presenter = std::function<void(const QImage& icon, std::optional<int> count)>;
    static void setPresenter(Presenter presenter);
    // The last recomposed icon and how many recompositions there were (for tests).
    static QImage lastComposedIcon();
    static int redisplayCount();

    // The name of the plain application icon in the named-image table.
    static QString applicationIconName();

private:
    static void registerItem(VQDockStatusItem* item);
    static void unregisterItem(VQDockStatusItem* item);
    static void redisplay();
    void drawDockStatusItemOnApplicationIcon(const QImage& applicationIcon,
                                             class QPainter& painter) const;

    QImage m_icon;
    std::uint32_t m_count = NoCount;
    bool m_isHidden = true;
};
