// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include "platform/StringSearch.h"

#include <QByteArray>
#include <QString>

class QObject;
class QTextEdit;

/// \file
/// Reading, writing, appending and scrolling a QTextEdit's content in one call, as plain text,
/// RTF (text and styles) or RTFD (RTF with attached images embedded as pictures). RTF data is
/// read with platform::RtfReader; data that is not RTF changes nothing. A null edit is ignored.
namespace KXExtensions {

/// Scrolls the whole selected range into view (its start when it is taller than the view).
/// An action: sender is ignored.
KX_EXPORT void jumpToSelection(QTextEdit* edit, QObject* sender = nullptr);

/// The length of the text in UTF-16 code units.
KX_EXPORT quint32 textLength(const QTextEdit* edit);

/// Inserts plain text at the end, in the style of the text there; null or empty text does
/// nothing.
KX_EXPORT void appendTextString(QTextEdit* edit, const QString& text);

/// Insert RTF / RTFD data at the end; null or empty data does nothing. Pictures in plain RTF
/// data are left out.
KX_EXPORT void appendRTFData(QTextEdit* edit, const QByteArray& rtf);
KX_EXPORT void appendRTFDData(QTextEdit* edit, const QByteArray& rtfd);

/// The whole text as RTF (attachments left out) / as RTFD (attachments as PNG pictures).
KX_EXPORT QByteArray rtfData(const QTextEdit* edit);
KX_EXPORT QByteArray rtfdData(const QTextEdit* edit);

/// Replace the whole text with RTF / RTFD data; null data clears the text.
KX_EXPORT void setRTFData(QTextEdit* edit, const QByteArray& rtf);
KX_EXPORT void setRTFDData(QTextEdit* edit, const QByteArray& rtfd);

/// Sets the text to plain text; a null string empties it.
KX_EXPORT void setTextFromString(QTextEdit* edit, const QString& text);

/// The plain text in range; the empty string when the range does not lie within the text.
KX_EXPORT QString substringWithRange(const QTextEdit* edit, platform::Range range);

} // namespace KXExtensions
