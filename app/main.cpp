// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Vantquill: the desktop application by default, headless commands by option.

#include "engine/VQAddressLines.h"
#include "engine/VQApplicationFile.h"
#include "engine/VQApplicationIdentity.h"
#include "engine/VQCommandFailure.h"
#include "engine/VQDiffCommand.h"
#include "engine/VQFileManagement.h"
#include "engine/VQListCommands.h"
#include "engine/VQListFormat.h"
#include "engine/VQListLimits.h"
#include "engine/VQListTransferCommands.h"
#include "engine/VQReduceCommand.h"
#include "engine/VQTranslations.h"
#include "engine/VQWatcherSettingsChange.h"
#include "engine/VQWatchersWorker.h"
#include "render/VQPageRenderer.h"
#include "shell/VQServiceCommands.h"
#include "shell/VQShellCommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

// The context of the command line's texts in the translations.
class VQCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(VQCommandLine)
};

namespace {

// Exit status of a command line that cannot be parsed (an unknown option, a missing value).
constexpr int usageError = 2;

// Options that Qt's GUI application takes for itself ("-style fusion", "-session ID" from a
// session manager, ...): they still start the window. Any other option runs a command.
struct QtGuiOption
{
    // Without leading dashes; qtGuiOptionLength() strips one or two from the argument before
    // comparing.
    const char* name;
    // Whether a value follows, as the next argument or after "=". Without this the value would be
    // taken for an address.
    bool takesValue;
};
constexpr QtGuiOption qtGuiOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// Options of the window itself (see runApplication).
constexpr QtGuiOption windowOptions[] = {{"hidden", false}};

// How many arguments a Qt GUI option or a window option at argv[i] takes up (0: it is none).
int qtGuiOptionLength(int argc, char** argv, int i)
{
    // The caller must pass an argument that begins with a dash. Both "-style" and "--style" become
    // "style"; a bare "--" becomes an empty name, which matches nothing and gives 0.
    const char* name = argv[i] + 1;
    if (*name == '-')
        ++name;
    for (const QtGuiOption& option : windowOptions)
        if (std::strcmp(name, option.name) == 0)
            return 1;
    // A name may begin another ("style" and "stylesheet"), so a matching beginning is not enough:
    // the character after it must end the argument or be "=". Otherwise the search goes on, and
    // the order of the table does not matter.
    for (const QtGuiOption& option : qtGuiOptions) {
        const size_t length = std::strlen(option.name);
        if (std::strncmp(name, option.name, length) != 0)
            continue;
        // "-style fusion" takes up 2 arguments and "-sync" 1. A "-style" with nothing after it
        // gives 0, so it does not count as a Qt option and the command line goes to the parser in
        // main().
        if (name[length] == '\0')
            return option.takesValue ? (i + 1 < argc ? 2 : 0) : 1;
        // "-style=fusion" is a single argument. "-sync=1" is none of these options, because sync
        // takes no value, and ends in 0.
        if (name[length] == '=' && option.takesValue)
            return 1;
    }
    return 0;
}

// The window starts when every argument is an address to add or one of Qt's own options.
bool startsWindow(int argc, char** argv)
{
    for (int i = 1; i < argc;) {
        // A lone "-" is no option and is passed over like an address; firstNonAddress() makes the
        // same distinction, and the two must agree.
        if (argv[i][0] != '-' || argv[i][1] == '\0') {
            ++i;
            continue;
        }
        const int length = qtGuiOptionLength(argc, argv, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// The first argument that stands for an address to watch (no Qt option) but holds none, and
// why; absent when every one holds an address.
std::optional<std::pair<QString, VQAddressLines::Refusal>> firstNonAddress(int argc, char** argv)
{
    for (int i = 1; i < argc;) {
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            // The lower bound of 1 keeps the loop moving past an option that has length 0. main()
            // calls this after startsWindow() agreed, when no such option is left.
            i += std::max(qtGuiOptionLength(argc, argv, i), 1);
            continue;
        }
        // There is no application object yet to ask for the arguments, so the raw bytes are
        // decoded from the locale's encoding here.
        const QString argument = QString::fromLocal8Bit(argv[i]);
        VQAddressLines::Refusal why = VQAddressLines::Refusal::NoAddress;
        if (!VQAddressLines::addressInLine(argument, &why))
            return std::pair{argument, why};
        ++i;
    }
    return std::nullopt;
}

// Whether the stored list may hold a watcher whose page is rendered, so that a check needs the
// web engine (and a graphical application object for it). A list larger than its reader takes
// is not read whole here: the check refuses it with its reason.
bool storedListMayRender()
{
    // The generic location does not depend on the application's name, which main() sets later than
    // this call; the folder name is therefore added by hand below.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    QString error;
    // A list that cannot be read gives no value, and the answer is then false. The error text is
    // not passed on, because this is only a question asked ahead of the command.
    const std::optional<QByteArray> list = VQApplicationFile::readAll(
        data + QLatin1Char('/') + VQFileManagement::applicationFolderName() + QLatin1Char('/') +
            VQWatchersWorker::fileName(),
        VQListLimits::current().file.maxInputBytes, &error,
        VQApplicationFile::Links::FollowToRegular);
    return list && VQWatcherSettings::mayRenderIn(*list);
}

// Looks at the raw arguments, because the kind of application object must be chosen before the
// parser can read QCoreApplication::arguments(). The whole argument has to equal option, dashes
// included.
bool wants(int argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

} // namespace

// Goes in stages: start the window if the arguments ask for nothing else; choose the application
// object; install the translations; parse; check the combination of options; run the one command.
// Each command's branch returns, so the checks further down can rely on the commands handled above
// them being absent. A new command has to be counted in commands and given a branch of its own.
int main(int argc, char** argv)
{
    // An argument meant as an address that holds none starts nothing: it is refused below.
    const bool window = startsWindow(argc, argv);
    // Kept rather than reported at once, since the message needs the application object and the
    // translations made further down.
    const auto nonAddress = window ? firstNonAddress(argc, argv) : std::nullopt;
    if (window && !nonAddress)
        return runApplication(argc, argv);

    // Reading the selection needs a (possibly offscreen) GUI application, and so does rendering
    // pages (a check may render some); nothing else does.
    std::unique_ptr<QCoreApplication> app;
    // Concerns reading the selection alone; rendering is judged separately by mayRender and gets
    // by without a display.
    const bool needsDisplay = wants(argc, argv, "--add-selection");
    // A platform named in QT_QPA_PLATFORM counts as a display too, so the selection can be asked
    // for under a platform such as offscreen.
    const bool hasDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                            !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    // The stored list is read for --check only, as && stops before it otherwise. With --reduce the
    // command line itself tells: --render has to be there.
    const bool mayRender = (wants(argc, argv, "--check") && storedListMayRender()) ||
                           (wants(argc, argv, "--reduce") && wants(argc, argv, "--render"));
    // The platform has to be settled before the QGuiApplication is constructed, because Qt loads
    // its platform plugin during construction. A platform the user has set is left alone.
    if (mayRender) {
        // Rendered off-screen: a check from a timer has no display, and needs none.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        VQPageRenderer::prepareApplication();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (needsDisplay && hasDisplay) {
        // Without a display this is skipped even for --add-selection: a plain QCoreApplication can
        // still be made, and the command ends with a readable message at the end of main().
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Made before anything renders, gone before the application object.
    std::unique_ptr<VQPageRenderer> renderer;
    // Declared after app, so it is destroyed before app on every return below, as locals go in
    // reverse order.
    if (mayRender)
        renderer = std::make_unique<VQPageRenderer>();
    VQApplicationIdentity::apply();
    // Has to come before the options are made: their descriptions are translated as each one is
    // constructed, not when the help is printed.
    installTranslations(*app);
    // Only a command line that would have started the window can get here with nonAddress set; for
    // commands it stays empty and their arguments are judged below.
    if (nonAddress)
        return fail(VQCommandLine::tr("%1 is not a web address to watch (%2); nothing was started")
                        .arg(nonAddress->first, VQAddressLines::reasonText(nonAddress->second)));

    QCommandLineParser parser;
    // "-bogus" is one unknown option, not five.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        VQCommandLine::tr("Vantquill watches web pages and tells you which of them have changed.\n"
                          "Without options it starts the desktop application and adds a watcher "
                          "for each URL given."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Without a value name, as here, an option is a mere flag. Those with one, such as INDEX or
    // FILE, take the next argument or the part after "=" as their value.
    const QCommandLineOption check(
        QStringLiteral("check"),
        VQCommandLine::tr("Check the watchers once (not paused ones, nor those whose own "
                          "period has not passed), print the changed ones (title, tab, "
                          "address) and save. Failed checks go to standard error (title, tab, "
                          "address, tab, reason) and make the exit status 3."));
    const QCommandLineOption all(
        QStringLiteral("all"),
        VQCommandLine::tr("With --check: every watcher, also paused ones and those whose own "
                          "period has not passed."));
    const QCommandLineOption list(QStringLiteral("list"),
                                  VQCommandLine::tr("Print the watchers: index, status, last "
                                                    "update, title and address, tab-separated."));
    const QCommandLineOption longList(
        QStringLiteral("long"),
        VQCommandLine::tr("With --list: add when each watcher was last checked and how that "
                          "ended (unchanged, changed, first content, or failed and why)."));
    const QCommandLineOption reduce(QStringLiteral("reduce"),
                                    VQCommandLine::tr("Print the reduced text that a check of a "
                                                      "new watcher for URL would compare."));
    // The option itself takes just INDEX. The version numbers arrive as positional arguments:
    // "--diff 2 5 7" has the value 2 and the positionals 5 and 7.
    const QCommandLineOption diff(
        QStringLiteral("diff"),
        VQCommandLine::tr("Print the latest kept change of watcher INDEX (as --list numbers "
                          "them) as a word diff: [-deleted-] and {+inserted+} words. With two "
                          "version numbers N M after it, compare kept version N with M."),
        QStringLiteral("INDEX"));
    const QCommandLineOption versions(
        QStringLiteral("versions"),
        VQCommandLine::tr("With --diff: list the kept versions of the watcher (number, time, "
                          "size in bytes), oldest first."));
    // Shared by two commands that check it separately: --configure accepts 0 to 2 or default,
    // --reduce only the numbers.
    const QCommandLineOption mechanism(
        QStringLiteral("mechanism"),
        VQCommandLine::tr("With --reduce: 0 site-aware, 1 filtered, 2 plain (default: the "
                          "stored preference). With --configure: the same, or default."),
        QStringLiteral("N"));
    const QCommandLineOption configure(
        QStringLiteral("configure"),
        VQCommandLine::tr("Change the own settings of watcher INDEX (as --list numbers them) "
                          "with --mechanism, --every, --pause, --resume, --region, --ignore, "
                          "--no-ignore, --trigger, --trigger-gone, --no-trigger, --render and "
                          "--no-render."),
        QStringLiteral("INDEX"));
    const QCommandLineOption every(
        QStringLiteral("every"),
        VQCommandLine::tr("With --configure: check the watcher only once MINUTES have passed "
                          "since its last check, or default (every cycle)."),
        QStringLiteral("MINUTES"));
    const QCommandLineOption pause(
        QStringLiteral("pause"),
        VQCommandLine::tr("With --configure: check the watcher only on request."));
    const QCommandLineOption resume(QStringLiteral("resume"),
                                    VQCommandLine::tr("With --configure: check it again."));
    const QCommandLineOption region(
        QStringLiteral("region"),
        VQCommandLine::tr("With --configure or --reduce: watch only the part of the page that "
                          "the CSS SELECTOR (or xpath:EXPRESSION) picks; none: the whole page."),
        QStringLiteral("SELECTOR"));
    // Read with values(), which gives every pattern in the order given. Options read with value()
    // give the last one when repeated.
    const QCommandLineOption ignore(
        QStringLiteral("ignore"),
        VQCommandLine::tr("With --configure or --reduce: remove every match of PATTERN (a "
                          "text, or /a regular expression/) before comparing; may be given "
                          "more than once."),
        QStringLiteral("PATTERN"));
    const QCommandLineOption noIgnore(
        QStringLiteral("no-ignore"),
        VQCommandLine::tr("With --configure: drop the ignore patterns (before adding those "
                          "of --ignore)."));
    const QCommandLineOption trigger(
        QStringLiteral("trigger"),
        VQCommandLine::tr("With --configure: mark the watcher changed only when its text "
                          "changed and now holds TEXT."),
        QStringLiteral("TEXT"));
    const QCommandLineOption triggerGone(
        QStringLiteral("trigger-gone"),
        VQCommandLine::tr("With --trigger: only when the text no longer holds TEXT."));
    const QCommandLineOption noTrigger(QStringLiteral("no-trigger"),
                                       VQCommandLine::tr("With --configure: drop the trigger."));
    const QCommandLineOption render(
        QStringLiteral("render"),
        VQCommandLine::tr("With --configure or --reduce: load the page as a web browser shows "
                          "it, its scripts run, before reducing it."));
    const QCommandLineOption noRender(
        QStringLiteral("no-render"),
        VQCommandLine::tr("With --configure: fetch the page as it comes from the server again."));
    const QCommandLineOption addUrls(
        QStringLiteral("add-urls"),
        VQCommandLine::tr("Add a watcher for every line of standard "
                          "input that holds an http:// or https:// address."));
    const QCommandLineOption addSelection(
        QStringLiteral("add-selection"),
        VQCommandLine::tr("Add watchers from the selected text (the primary selection, else the "
                          "clipboard)."));
    const QCommandLineOption importList(
        QStringLiteral("import"),
        VQCommandLine::tr("Append the pages of FILE (OPML, urlwatch jobs or one address a line) "
                          "to the list, skipping addresses it already holds."),
        QStringLiteral("FILE"));
    const QCommandLineOption exportList(
        QStringLiteral("export"),
        VQCommandLine::tr("Write the list to FILE (- for standard output) in the --format, or "
                          "in the format its name ends in (.opml, .yaml, .yml, .txt)."),
        QStringLiteral("FILE"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        VQCommandLine::tr("With --export or --import (taken from the file's name, or guessed, "
                          "when not given): opml, urlwatch or text."),
        QStringLiteral("FORMAT"));
    const QCommandLineOption notify(
        QStringLiteral("notify"),
        VQCommandLine::tr("With --check: then send the desktop notification that the window "
                          "sends when pages changed, and wait for its answer. While the window "
                          "runs, it checks instead."));
    // Alone or with addresses it has already started the window above. It is declared here so that
    // the help lists it and its use with a command gets a message of its own.
    const QCommandLineOption hidden(
        QStringLiteral("hidden"),
        VQCommandLine::tr("Start the application with its window hidden in the system tray "
                          "(as it starts at login); without a tray the window shows."));
    // An option must be listed here as well as made above. For one the parser was not given,
    // isSet() answers false with a warning, and using it on the command line is an unknown option.
    parser.addOptions({check,        all,        list,        longList,  reduce, diff,     versions,
                       mechanism,    configure,  every,       pause,     resume, region,   ignore,
                       noIgnore,     trigger,    triggerGone, noTrigger, render, noRender, addUrls,
                       addSelection, importList, exportList,  format,    notify, hidden});
    parser.addPositionalArgument(
        QStringLiteral("URL"),
        VQCommandLine::tr("With --reduce: the page. With --diff: two version numbers N M. "
                          "Without options: pages to watch."),
        QStringLiteral("[URL...]"));

    // parse() only reports, whereas process() would handle errors, --help and --version by itself
    // and end the program. The cases below therefore have to be handled here.
    if (!parser.parse(QCoreApplication::arguments())) {
        // Goes to standard error, so that a script reading a command's output does not take the
        // help text for results.
        std::fprintf(stderr, "vantquill: %s\n%s", qPrintable(parser.errorText()),
                     qPrintable(parser.helpText()));
        return usageError;
    }
    // Asked before the commands are counted, so --help works alone and next to any command that
    // parses. help-all is the second option that addHelpOption() adds.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\nLicence: GPL-3.0-or-later; KXFramework: LGPL-2.1-or-later\n",
                    VQApplicationIdentity::application, VQApplicationIdentity::version);
        return 0;
    }

    // Gets here only when something else on the command line kept the window from starting, as in
    // "--hidden --list".
    if (parser.isSet(hidden))
        return fail(VQCommandLine::tr("--hidden starts the window: give it without a command"));

    const int commands = int(parser.isSet(check)) + int(parser.isSet(list)) +
                         int(parser.isSet(reduce)) + int(parser.isSet(diff)) +
                         int(parser.isSet(addUrls)) + int(parser.isSet(addSelection)) +
                         int(parser.isSet(importList)) + int(parser.isSet(exportList)) +
                         int(parser.isSet(configure));
    // None is refused as well as several: "--all" alone counts 0, "--list --diff 2" counts 2. From
    // here on exactly one command is set.
    if (commands != 1)
        return fail(VQCommandLine::tr("give exactly one of --check, --list, --reduce, --diff, "
                                      "--add-urls, --add-selection, --import, --export, "
                                      "--configure (see --help)"));

    // Every path through this block returns, which lets the loops after it refuse options that
    // belong to --configure without asking for it again.
    if (parser.isSet(configure)) {
        bool ok = false;
        // Takes the whole text as a number, so "2x" fails. Only the form is checked here; whether
        // there is such a watcher is left to the command.
        const qint32 index = parser.value(configure).toInt(&ok);
        if (!ok)
            return fail(VQCommandLine::tr("--configure takes the index of a watcher (see --list)"));
        if (!parser.positionalArguments().isEmpty())
            return fail(VQCommandLine::tr("unexpected argument: %1")
                            .arg(parser.positionalArguments().first()));
        // Contradicting pairs are refused before any change is put together, rather than letting
        // one of the two win.
        if (parser.isSet(pause) && parser.isSet(resume))
            return fail(VQCommandLine::tr("give --pause or --resume, not both"));
        if (parser.isSet(trigger) && parser.isSet(noTrigger))
            return fail(VQCommandLine::tr("give --trigger or --no-trigger, not both"));
        // This also refuses --trigger-gone together with --no-trigger, since --trigger is then
        // missing.
        if (parser.isSet(triggerGone) && !parser.isSet(trigger))
            return fail(VQCommandLine::tr("--trigger-gone goes with --trigger"));
        if (parser.isSet(render) && parser.isSet(noRender))
            return fail(VQCommandLine::tr("give --render or --no-render, not both"));
        const QString isDefault = QStringLiteral("default");
        VQWatcherSettingsChange change;
        // ok is used again for this number and may be false for "default", so the word is compared
        // first. An empty optional stands for default, a number for a fixed mechanism; without the
        // option change.mechanism is not touched.
        if (parser.isSet(mechanism)) {
            const QString value = parser.value(mechanism);
            const int number = value.toInt(&ok);
            if (value == isDefault)
                change.mechanism = std::optional<int>();
            else if (ok && number >= 0 && number <= 2)
                change.mechanism = number;
            else
                return fail(VQCommandLine::tr("--mechanism takes 0, 1, 2 or default"));
        }
        // Works like the mechanism: "default" sets an empty optional, "30" sets 30. "0" and
        // anything above maxPeriodMinutes are refused.
        if (parser.isSet(every)) {
            const QString value = parser.value(every);
            const int minutes = value.toInt(&ok);
            if (value == isDefault)
                change.periodMinutes = std::optional<int>();
            else if (ok && minutes >= 1 && minutes <= VQWatcherSettings::maxPeriodMinutes)
                change.periodMinutes = minutes;
            else
                return fail(VQCommandLine::tr("--every takes 1 to %1 minutes or default")
                                .arg(VQWatcherSettings::maxPeriodMinutes));
        }
        // Set only when one of the two was given, so that other changes leave the pause as it is.
        // Both together were refused above, so the value is true for --pause and false for
        // --resume.
        if (parser.isSet(pause) || parser.isSet(resume))
            change.paused = parser.isSet(pause);
        if (parser.isSet(region)) {
            const QString value = parser.value(region);
            // An empty region stands for the whole page; "none" is the word for it on the command
            // line.
            change.region = value == QLatin1String("none") ? QString() : value;
        }
        // Both may be given at once: "--no-ignore --ignore foo" drops the present patterns and
        // leaves foo as the only one.
        change.clearIgnorePatterns = parser.isSet(noIgnore);
        change.addedIgnorePatterns = parser.values(ignore);
        // The text and its direction are set together, so a --trigger without --trigger-gone also
        // turns an earlier "gone" back. For --no-trigger an empty text stands for having none.
        if (parser.isSet(trigger)) {
            change.trigger = parser.value(trigger);
            change.triggerGone = parser.isSet(triggerGone);
        } else if (parser.isSet(noTrigger)) {
            change.trigger = QString();
        }
        if (parser.isSet(render) || parser.isSet(noRender))
            change.render = parser.isSet(render);
        // Catches "--configure 3" with nothing to change. Options of other commands do not count
        // as a setting.
        if (change.isEmpty())
            return fail(VQCommandLine::tr("--configure needs a setting to change (see --help)"));
        return runConfigureCommand(index, change);
    }
    // --configure has returned by now, so each of these is out of place whatever the command. The
    // message takes the name from the option itself, so a new one needs only its place in the
    // list.
    for (const QCommandLineOption* option :
         {&every, &pause, &resume, &noIgnore, &trigger, &triggerGone, &noTrigger, &noRender}) {
        if (parser.isSet(*option))
            return fail(
                VQCommandLine::tr("--%1 goes with --configure").arg(option->names().first()));
    }
    // These serve --reduce as well, so they are refused only when that is not the command.
    for (const QCommandLineOption* option : {&region, &ignore, &render}) {
        if (parser.isSet(*option) && !parser.isSet(reduce))
            return fail(VQCommandLine::tr("--%1 goes with --configure or --reduce")
                            .arg(option->names().first()));
    }

    // Stays empty without --format. An import passes that on, and the format is then found from
    // the file; an export must have settled on one before it runs.
    std::optional<VQListFormat> chosenFormat;
    if (parser.isSet(format)) {
        if (!parser.isSet(importList) && !parser.isSet(exportList))
            return fail(VQCommandLine::tr("--format goes with --import or --export"));
        chosenFormat = listFormatOfName(parser.value(format));
        if (!chosenFormat)
            return fail(VQCommandLine::tr("--format takes opml, urlwatch or text"));
    }
    if (parser.isSet(exportList)) {
        // The file name's extension names the format when it is a known one.
        const QString target = parser.value(exportList);
        const std::optional<VQListFormat> named = listFormatOfFileName(target);
        // The name and --format must not contradict each other: "--export pages.opml --format
        // text" is refused, while a name with no known ending takes whatever --format says.
        if (named && chosenFormat && *named != *chosenFormat)
            return fail(
                VQCommandLine::tr("%1 is named as a file in %2 format, not %3")
                    .arg(target, nameOfListFormat(*named), nameOfListFormat(*chosenFormat)));
        if (!chosenFormat)
            chosenFormat = named;
        // Past this check an export has a format. The call of runExportCommand() relies on it, as
        // it dereferences chosenFormat without asking.
        if (!chosenFormat)
            return fail(VQCommandLine::tr("--export needs --format opml, urlwatch or text unless "
                                          "the file name ends in .opml, .yaml, .yml or .txt"));
    }

    if (parser.isSet(reduce)) {
        const QStringList positional = parser.positionalArguments();
        if (positional.size() != 1)
            return fail(VQCommandLine::tr("--reduce takes one URL"));
        // Left empty without --mechanism, which tells the command to use the stored preference;
        // hence 0 cannot serve as "not given".
        std::optional<int> chosen;
        if (parser.isSet(mechanism)) {
            bool ok = false;
            const int value = parser.value(mechanism).toInt(&ok);
            // "default" is no number and is refused here: leaving the option out already means the
            // preference.
            if (!ok || value < 0 || value > 2)
                return fail(VQCommandLine::tr("--mechanism takes 0, 1 or 2"));
            chosen = value;
        }
        VQWatcherSettings rules;
        // With "none" the region stays as a new VQWatcherSettings has it, the same as when
        // --region is not given.
        if (parser.isSet(region) && parser.value(region) != QLatin1String("none"))
            rules.region = parser.value(region).trimmed();
        rules.ignorePatterns = parser.values(ignore);
        rules.render = parser.isSet(render);
        // The rules are checked as a whole before the command gets them; an empty text means no
        // problem was found.
        const QString problem = rules.problem();
        if (!problem.isEmpty())
            return fail(problem);
        return runReduceCommand(positional.first(), chosen, rules);
    }
    // Both commands that take a mechanism have returned, so no further condition is needed.
    if (parser.isSet(mechanism))
        return fail(VQCommandLine::tr("--mechanism goes with --reduce or --configure"));
    if (parser.isSet(versions) && !parser.isSet(diff))
        return fail(VQCommandLine::tr("--versions goes with --diff"));
    if (parser.isSet(diff)) {
        bool ok = false;
        const qint32 index = parser.value(diff).toInt(&ok);
        if (!ok)
            return fail(VQCommandLine::tr("--diff takes the index of a watcher (see --list)"));
        // Fetched before the two forms part: with --versions there must be none, otherwise none or
        // exactly two.
        const QStringList numbers = parser.positionalArguments();
        if (parser.isSet(versions)) {
            if (!numbers.isEmpty())
                return fail(VQCommandLine::tr("--versions takes no version numbers"));
            return runDiffVersionsCommand(index);
        }
        // Without numbers the command gets no pair and shows the latest kept change.
        if (numbers.isEmpty())
            return runDiffCommand(index);
        bool firstOk = false;
        bool secondOk = false;
        // value() gives an empty string past the end of the list, and that fails as a number.
        // "--diff 2 5" thus leaves secondOk false, and with three numbers the size is what refuses
        // them.
        const qint32 first = numbers.value(0).toInt(&firstOk);
        const qint32 second = numbers.value(1).toInt(&secondOk);
        if (numbers.size() != 2 || !firstOk || !secondOk)
            return fail(VQCommandLine::tr("--diff takes a watcher's index and then none or two "
                                          "version numbers (see --diff INDEX --versions)"));
        return runDiffCommand(index, std::make_pair(first, second));
    }
    // --reduce and --diff, which take positional arguments, have returned; none of the commands
    // left does.
    if (!parser.positionalArguments().isEmpty())
        return fail(
            VQCommandLine::tr("unexpected argument: %1").arg(parser.positionalArguments().first()));
    // chosenFormat may still be empty here, unlike for the export below.
    if (parser.isSet(importList))
        return runImportListCommand(parser.value(importList), chosenFormat);
    if (parser.isSet(exportList))
        return runExportCommand(parser.value(exportList), *chosenFormat);
    if (parser.isSet(notify) && !parser.isSet(check))
        return fail(VQCommandLine::tr("--notify goes with --check"));
    if (parser.isSet(longList) && !parser.isSet(list))
        return fail(VQCommandLine::tr("--long goes with --list"));
    if (parser.isSet(list))
        return runListCommand(parser.isSet(longList));
    if (parser.isSet(all) && !parser.isSet(check))
        return fail(VQCommandLine::tr("--all goes with --check"));
    // --all and --notify are independent of each other, so the two flags are passed on as they
    // are.
    if (parser.isSet(check))
        return runCheckCommand(parser.isSet(all), parser.isSet(notify));
    if (parser.isSet(addUrls))
        return runAddUrlsCommand();
    // Without a display Qt would abort with its own message; say plainly what is wrong.
    if (!hasDisplay)
        return fail(VQCommandLine::tr("--add-selection needs a display to read the selection "
                                      "from (DISPLAY is not set)"));
    // Reached by elimination: exactly one command was set and the other eight have returned. A new
    // command needs its branch above this line, or it would end up reading the selection.
    return runAddSelectionCommand();
}
