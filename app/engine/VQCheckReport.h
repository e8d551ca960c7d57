// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What a check prints for a changed watcher (`vantquill --check`, alone or handed over to
// the running application): title, a tab, address and a line feed; tabs and line breaks
// inside either become blanks, so each change is one line.
namespace VQCheckReport {

QString changedLine(const QString& title, const QString& url);

// What it prints on standard error for a failed check: title, tab, address, tab, reason and a
// line feed, each one line in the same way.
QString failedLine(const QString& title, const QString& url, const QString& reason);

} // namespace VQCheckReport
