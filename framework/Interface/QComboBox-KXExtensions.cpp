// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QComboBox-KXExtensions.h"

#include <QComboBox>

namespace KXExtensions {

namespace {

// Finds combo box items by an integer tag held in their item data. Both lookups scan from index 0
// through hasTag(), so the lowest index wins among duplicates, and a null combo box is accepted.
bool hasTag(const QComboBox* popup, int index, int tag)
{
    const QVariant data = popup->itemData(index);
    bool ok = false;
    const int value = data.toInt(&ok);
    // A failed toInt() yields 0, so without these checks an item holding "abc" would match tag 0.
    return data.isValid() && ok && value == tag;
}

} // namespace

void selectItemWithTag(QComboBox* popup, int tag)
{
    if (!popup)
        return;
    const int count = popup->count();
    for (int i = 0; i < count; ++i) {
        if (hasTag(popup, i, tag)) {
            popup->setCurrentIndex(i);
            return;
        }
    }
}

std::optional<int> itemWithTag(const QComboBox* popup, int tag)
{
    if (!popup)
        return std::nullopt;
    for (int i = 0; i < popup->count(); ++i)
        if (hasTag(popup, i, tag))
            return i;
    return std::nullopt;
}

} // namespace KXExtensions
