// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QCoreApplication;

// Installs the translations for the user's language (LANGUAGE, else LC_ALL, LC_MESSAGES,
// LANG) into the application: Qt's own, from Qt's translations folder, and the program's,
// built into its resources. English texts are the keys and the fallback; for a language
// without a translation the English catalogue still gives the singular and plural forms.
// Call once, right after the application object is made and before any text is built.
void installTranslations(QCoreApplication& application);
