/*
 * Gives VQWatcher fixed answers: the comparison returns false, the RSS lookup a null string, and
 * both filters their text unchanged.
 */
#include "engine/VQWatcher.h"

// Placeholder until the change check lands.
bool VQWatcher::retrieveContentAndCompare(std::mutex*)
{
    return false;
}

QString VQWatcher::getRSSifExists() const
{
    return QString();
}

QString VQWatcher::filterFromString(const QString& text, const QString&, const QString&)
{
    return text;
}

QString VQWatcher::filterNumbersFromString(const QString& text)
{
    return text;
}
