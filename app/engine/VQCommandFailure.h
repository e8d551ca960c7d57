#pragma once

#include <QString>

// How a command of the executable fails: one line "vantquill: <message>" on standard error.
// Answers the exit status for failure, 1.
int fail(const QString& message);
