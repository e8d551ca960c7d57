// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QByteArray-KXExtensions.h"

#include "platform/PropertyList.h"
#include "platform/SystemLog.h"

namespace KXExtensions {

// Parses a property list and logs the reason when there is none; the two shorter functions below
// only choose the option and pass the data on.
QVariant propertyListFromXML(const QByteArray& data, int options)
{
    Q_UNUSED(options); // every tree can be changed by its holder
    QString error;
    QVariant list = platform::parsePropertyList(data, &error);
    // Validity alone decides: an error text beside a valid tree is ignored.
    if (!list.isValid()) {
        // Keeps the log line from ending without a reason.
        if (error.isEmpty())
            error = QStringLiteral("the data holds no property list");
        platform::systemLog(QStringLiteral("Error loading from Property List:") + error);
    }
    return list;
}

QVariant propertyListFromXML(const QByteArray& data)
{
    return propertyListFromXML(data, PropertyListImmutable);
}

QVariant mutablePropertyListFromXML(const QByteArray& data)
{
    return propertyListFromXML(data, PropertyListMutableContainersAndLeaves);
}

} // namespace KXExtensions
