// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Bundle.h"

#include <QString>

class QWidget;

// Loads the application's secondary interface files (Qt Designer .ui) by name at run time.
// They come from the interface bundle, by default the application's resources; tests point it
// at a folder that lacks a file to see how the callers cope.
class VQInterfaceFile
{
public:
    // Where interface files are looked up; name.ui is read from this bundle's root.
    static platform::Bundle bundle();
    static void setBundle(const platform::Bundle& bundle);
    // The application's own resources.
    static platform::Bundle defaultBundle();

    // The top-level widget of name.ui, parented to parent (a window stays a window), or
    // nullptr when the file is missing or unreadable.
    static QWidget* load(const QString& name, QWidget* parent);
};
