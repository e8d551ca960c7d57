// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Loads message catalogues for the system locale and installs them in the application, Qt's first
// and the program's second. Qt searches the translator installed last first, so the program's
// texts take precedence.
const char* const programTranslations = ":/vantquill/translations";

// The application owns the translator; a catalogue that is not there is not installed.
bool install(QCoreApplication& application, const QLocale& locale, const QString& name,
             const QString& folder)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(locale, name, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
        return true;
    // Without this the unused translator would live on as the application's child until exit.
    delete translator;
    return false;
}

} // namespace

void installTranslations(QCoreApplication& application)
{
    const QLocale locale = QLocale::system();
    install(application, locale, QStringLiteral("qtbase"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString folder = QString::fromLatin1(programTranslations);
    // Reached for a locale without a catalogue of its own; only the program's texts need this
    // second try.
    if (!install(application, locale, QStringLiteral("vantquill"), folder))
        install(application, QLocale(QLocale::English), QStringLiteral("vantquill"), folder);
}
