#pragma once

#include "KXExport.h"

#include <QString>

// String search, edit and text helpers for QString (UTF-16; every length, index and range
// counts code units). Option bits are platform::SearchOption values, passed through unchanged.
namespace KXExtensions {

// True when needle is null or empty, or occurs in text under the given search options.
KX_EXPORT bool containsString(const QString& text, const QString& needle, unsigned options = 0);

} // namespace KXExtensions
