#include "QString-KXExtensions.h"

#include "platform/StringSearch.h"

namespace KXExtensions {

bool containsString(const QString& text, const QString& needle, unsigned options)
{
    if (needle.isEmpty())
        return true;
    return platform::rangeOfString(text, needle, options).length != 0;
}

} // namespace KXExtensions
