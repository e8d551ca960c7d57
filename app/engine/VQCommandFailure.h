// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// How a command of the executable fails: one line "vantquill: <message>" on standard error.
// Answers the exit status for failure, 1.
int fail(const QString& message);
