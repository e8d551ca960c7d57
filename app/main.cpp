// Vantquill: the desktop application by default, headless commands by option.

#include "engine/VQApplicationIdentity.h"
#include "engine/VQCommandFailure.h"
#include "engine/VQHeadlessCommands.h"
#include "shell/VQShellCommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char* const headlessOptions[] = {
    "--check", "--list",    "--reduce", "--diff", "--add-urls", "--add-selection",
    "--help",  "--version", "-h",       "-v",     "--mechanism"};

bool wantsHeadless(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char* option : headlessOptions)
            if (std::strcmp(argv[i], option) == 0 ||
                std::strncmp(argv[i], "--mechanism=", 12) == 0 ||
                std::strncmp(argv[i], "--diff=", 7) == 0)
                return true;
    return false;
}

bool wants(int argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (!wantsHeadless(argc, argv))
        return runApplication(argc, argv);

    // Reading the selection needs a (possibly offscreen) GUI application; nothing else does.
    std::unique_ptr<QCoreApplication> app;
    if (wants(argc, argv, "--add-selection")) {
        // Without a display Qt would abort with its own message; say plainly what is wrong.
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            return fail(QStringLiteral("--add-selection needs a display to read the selection "
                                       "from (DISPLAY is not set)"));
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    VQApplicationIdentity::apply();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vantquill watches web pages and tells you which of them have changed.\n"
                       "Without options it starts the desktop application."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Check every watcher once, print the changed "
                                                  "ones (title, tab, address) and save."));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Print the watchers: index, status, last update, "
                                                 "title and address, tab-separated."));
    const QCommandLineOption reduce(QStringLiteral("reduce"),
                                    QStringLiteral("Print the reduced text that a check of a new "
                                                   "watcher for URL would compare."));
    const QCommandLineOption diff(
        QStringLiteral("diff"),
        QStringLiteral("Print the latest kept change of watcher INDEX (as --list numbers them) "
                       "as a word diff: [-deleted-] and {+inserted+} words."),
        QStringLiteral("INDEX"));
    const QCommandLineOption mechanism(
        QStringLiteral("mechanism"),
        QStringLiteral("With --reduce: 0 site-aware, 1 filtered, 2 plain (default: the stored "
                       "preference)."),
        QStringLiteral("N"));
    const QCommandLineOption addUrls(QStringLiteral("add-urls"),
                                     QStringLiteral("Add a watcher for every line of standard "
                                                    "input that holds an http:// address."));
    const QCommandLineOption addSelection(
        QStringLiteral("add-selection"),
        QStringLiteral("Add watchers from the selected text (the primary selection, else the "
                       "clipboard)."));
    parser.addOptions({check, list, reduce, diff, mechanism, addUrls, addSelection});
    parser.addPositionalArgument(QStringLiteral("URL"), QStringLiteral("The page, with --reduce."),
                                 QStringLiteral("[URL]"));
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", VQApplicationIdentity::application, VQApplicationIdentity::version);
        return 0;
    }

    const int commands = int(parser.isSet(check)) + int(parser.isSet(list)) +
                         int(parser.isSet(reduce)) + int(parser.isSet(diff)) +
                         int(parser.isSet(addUrls)) + int(parser.isSet(addSelection));
    if (commands != 1)
        return fail(
            QStringLiteral("give exactly one of --check, --list, --reduce, --diff, --add-urls, "
                           "--add-selection (see --help)"));

    if (parser.isSet(reduce)) {
        const QStringList positional = parser.positionalArguments();
        if (positional.size() != 1)
            return fail(QStringLiteral("--reduce takes one URL"));
        std::optional<int> chosen;
        if (parser.isSet(mechanism)) {
            bool ok = false;
            const int value = parser.value(mechanism).toInt(&ok);
            if (!ok || value < 0 || value > 2)
                return fail(QStringLiteral("--mechanism takes 0, 1 or 2"));
            chosen = value;
        }
        return runReduceCommand(positional.first(), chosen);
    }
    if (parser.isSet(mechanism))
        return fail(QStringLiteral("--mechanism goes with --reduce"));
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));
    if (parser.isSet(list))
        return runListCommand();
    if (parser.isSet(diff)) {
        bool ok = false;
        const qint32 index = parser.value(diff).toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--diff takes the index of a watcher (see --list)"));
        return runDiffCommand(index);
    }
    if (parser.isSet(check))
        return runCheckCommand();
    if (parser.isSet(addUrls))
        return runAddUrlsCommand();
    return runAddSelectionCommand();
}
