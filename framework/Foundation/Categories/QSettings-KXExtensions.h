// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

/// \file
/// Colours kept in settings. A colour is stored as a QByteArray holding its QDataStream form
/// (stream version Qt 6.0: the colour-model byte, then alpha, the three components and a padding
/// word as 16-bit numbers, big-endian; 11 bytes), which keeps every colour model and all 16
/// bits of each component.
namespace KXExtensions {

/// Stores the colour under the key; an invalid colour stores nothing.
KX_EXPORT void setColor(QSettings& settings, const QColor& color, const QString& key);
/// The colour stored under the key; absent when the key is missing or holds anything but a
/// stored colour (data of another length, an unknown colour model, components out of range).
KX_EXPORT std::optional<QColor> colorForKey(const QSettings& settings, const QString& key);

/// The same in the standard settings (see below).
KX_EXPORT void setColor(const QColor& color, const QString& key);
KX_EXPORT std::optional<QColor> colorForKey(const QString& key);

/// The standard settings: where the framework keeps its own keys ("stripedRows" of
/// KXStripedTableView, the frames of a KXSplitView under its autosave name, the date formats of
/// QDateTime-KXExtensions.h, the colours above). By default they are the program's own
/// QSettings(), so a program sets its organisation and application names on QCoreApplication
/// before it uses them, and every program keeps its own file. A program may instead hand in
/// settings of its own, with one of the two calls below; each applies from the next access on.
/// The framework reaches the standard settings under one lock, on the threads that use these
/// keys (the widgets' on the GUI thread).

/// Makes a fresh settings object for every access (called with the framework's lock held; it
/// must not use the standard settings itself). An empty provider, or one that answers null,
/// goes back to QSettings().
KX_EXPORT void setStandardSettingsProvider(std::function<std::unique_ptr<QSettings>()> provider);
/// Uses this one object for every access; null goes back to QSettings(). The program must not
/// use the object on another thread while the framework may.
KX_EXPORT void setStandardSettings(std::shared_ptr<QSettings> settings);

} // namespace KXExtensions
