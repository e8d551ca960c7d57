// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQAutostartEntry.h"

#include "engine/VQApplicationIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The value of key in the [Desktop Entry] group, or a null string.
QString desktopEntryValue(const QString& text, const QString& key)
{
    // Keys count only inside [Desktop Entry], so a Hidden in another group, such as a desktop
    // action's, is passed over. The first match wins.
    bool inGroup = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup)
            continue;
        // Cut at the first equals sign, so a value may hold more of them: "Exec=run a=b" gives
        // "run a=b". A line that starts with one has no key and is skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

} // namespace

namespace VQAutostartEntry {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") +
           QString::fromLatin1(VQApplicationIdentity::desktopEntry) + QStringLiteral(".desktop");
}

bool isEnabled()
{
    QFile file(path());
    // A desktop entry is a few hundred bytes; a huge file there is not ours to read whole.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    // A missing key gives a null string, which equals neither word, so an entry without both keys
    // counts as enabled.
    if (desktopEntryValue(text, QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    return desktopEntryValue(text, QStringLiteral("X-GNOME-Autostart-enabled")) !=
           QLatin1String("false");
}

QString execArgument(const QString& executable)
{
    // Reserved characters of the Exec key make quoting necessary; inside quotes four of them
    // take a backslash. The key's value is itself a string, whose own escape doubles the
    // backslashes, and '%' starts a field code unless doubled.
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    // For /opt/a $b/100% the blank calls for quotes, giving "/opt/a \$b/100%"; doubling the
    // backslash makes it "/opt/a \\$b/100%", and the last step turns the end into 100%%. A path
    // without reserved characters or a percent sign comes out unchanged.
    bool quote = false;
    for (const QChar c : executable)
        if (reserved.contains(c))
            quote = true;
    QString argument;
    for (const QChar c : executable) {
        if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                      c == QLatin1Char('\\')))
            argument += QLatin1Char('\\');
        argument += c;
    }
    if (quote)
        argument = QLatin1Char('"') + argument + QLatin1Char('"');
    // Has to come after the quoting, so that the backslashes added there are doubled too: one
    // backslash in the path ends up as four.
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return argument;
}

QString contents(const QString& executable)
{
    // A line break in the path would end the Exec value and start another line of the entry. The
    // empty answer makes setEnabled() refuse the path.
    for (const QChar c : executable)
        if (c.category() == QChar::Other_Control)
            return {};
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.4\n"
                          "Name=Vantquill\n"
                          "Comment=Keep checking the watched web pages in the system tray\n"
                          "Exec=%1 --hidden\n"
                          "Icon=vantquill\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(executable));
}

bool setEnabled(bool enabled, const QString& executable, QString* error)
{
    const QString entry = path();
    if (!enabled) {
        // exists() follows links and answers false for a broken one, so isSymLink() is asked as
        // well; otherwise such an entry would be left standing. With nothing there, the job is
        // already done.
        if (!QFileInfo::exists(entry) && !QFileInfo(entry).isSymLink())
            return true;
        if (QFile::remove(entry))
            return true;
        if (error)
            *error = QCoreApplication::translate("VQAutostartEntry",
                                                 "the start-at-login entry %1 cannot be removed")
                         .arg(entry);
        return false;
    }
    const QString text = contents(executable);
    // Checked before the folder or the file is touched, so a refused path leaves an existing entry
    // as it was.
    if (text.isEmpty() || !QFileInfo(executable).isAbsolute()) {
        if (error)
            *error = QCoreApplication::translate(
                         "VQAutostartEntry",
                         "the program's path cannot be written into a start-at-login "
                         "entry: %1")
                         .arg(executable);
        return false;
    }
    QDir().mkpath(QFileInfo(entry).path());
    // QSaveFile writes beside the entry and commit() puts the new text in place, so a failed write
    // keeps the old entry. A folder that mkpath() could not make shows up as a failed open().
    QSaveFile file(entry);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QCoreApplication::translate(
                         "VQAutostartEntry", "the start-at-login entry %1 cannot be written: %2")
                         .arg(entry, file.errorString());
        return false;
    }
    return true;
}

} // namespace VQAutostartEntry
