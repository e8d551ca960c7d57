#include "platform/StringSearch.h"

namespace platform {

// Provisional: literal and Qt case-insensitive matching only.
Range rangeOfString(const QString& haystack, const QString& needle, unsigned options, Range range)
{
    if (needle.isEmpty() || range.location < 0 || range.location > haystack.size() ||
        range.length < 0 || range.length > haystack.size() - range.location)
        return {};
    const QStringView window = QStringView(haystack).mid(range.location, range.length);
    const Qt::CaseSensitivity cs =
        (options & CaseInsensitiveSearch) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype at = -1;
    if (options & BackwardsSearch) {
        at = window.lastIndexOf(needle, -1, cs);
        if ((options & AnchoredSearch) && at != window.size() - needle.size())
            at = -1;
    } else if (options & AnchoredSearch) {
        at = window.startsWith(needle, cs) ? 0 : -1;
    } else {
        at = window.indexOf(needle, 0, cs);
    }
    if (at < 0)
        return {};
    return {range.location + at, needle.size()};
}

Range rangeOfString(const QString& haystack, const QString& needle, unsigned options)
{
    return rangeOfString(haystack, needle, options, Range{0, haystack.size()});
}

} // namespace platform
