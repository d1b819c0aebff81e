#include "app/command_line.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app_settings.h"
#include "platform/message_text.h"

namespace sonicle2 {
namespace {

constexpr char kUsage[] =
    "usage: sonicle2 [--help] [--version] [--setup SETUP]\n"
    "\n"
    "Animates the Doppler effect for sound: a source and a receiver move along one track while\n"
    "the source emits pulses, and two strip charts mark every emitted and every received pulse.\n"
    "Everything is chosen in the window; see sonicle2(1).\n"
    "\n"
    "  --help         show this text and exit\n"
    "  --version      show the version and exit\n"
    "  --setup SETUP  open with this set-up of the sliders, the option and the tools, as\n"
    "                 Tools > Copy set-up writes it (v=1&option=both&source=0.3&...), or a\n"
    "                 link to the page that ends in one\n";

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;
bool displayUnreachable = false;

void reportAndExit(const char* what) {
    std::fprintf(stderr, "sonicle2: %s\n", what);
    std::fflush(nullptr);
    std::_Exit(1);
}

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("could not connect to display")))
        displayUnreachable = true;
    if (type != QtFatalMsg) {
        heldMessages->push_back({type, QByteArray(context.category ? context.category : ""), text});
        return;
    }
    // The variables are shown as the user gave them, but escaped and cut short.
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (displayUnreachable) {
        const std::string line =
            display.isEmpty() ? std::string("cannot open display: DISPLAY is not set")
                              : "cannot open display " + quotedForMessage(display.toStdString());
        reportAndExit(line.c_str());
    }
    const std::string line = platform.isEmpty() ? std::string("cannot start the window system")
                                                : "cannot start the window system " +
                                                      quotedForMessage(platform.toStdString());
    reportAndExit(line.c_str());
}

// Qt's messages as they reach the terminal: a control character in them (from a variable of the
// environment, a file name) shown as \xNN, as in the program's own messages; line ends and tabs
// stay.
QString withoutControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != '\n' && u != '\t') || (u >= 0x7f && u <= 0x9f);
        if (control)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void passOnWithoutControls(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previousHandler != nullptr)
        previousHandler(type, context, withoutControls(text));
    else
        std::fprintf(stderr, "%s\n", qPrintable(withoutControls(text)));
}

// The first argument that is neither an option nor Qt's: after "--", "-", or no dash at all.
std::string_view firstStrayArgument(int argc, char** argv) {
    bool afterDashes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!afterDashes && arg == "--")
            afterDashes = true;
        else if (afterDashes || arg == "-" || !arg.starts_with('-'))
            return arg;
    }
    return {};
}

// What is wrong with a command line the parser refused or found a stray argument on, naming the
// argument as it was given.
std::string refusalOf(const QCommandLineParser& parser, int argc, char** argv) {
    const QStringList unknown = parser.unknownOptionNames();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        if (arg.size() < 2 || arg[0] != '-')
            continue;
        const std::string_view word = arg.substr(arg.starts_with("--") ? 2 : 1);
        const std::string_view name = word.substr(0, word.find('='));
        if (!unknown.isEmpty() &&
            unknown.contains(QString::fromLocal8Bit(name.data(), qsizetype(name.size()))))
            return "unknown option " + quotedForMessage(arg);
        // Known, but given a value it does not take: "--help=all".
        if (unknown.isEmpty() && name.size() != word.size())
            return "unexpected value in " + quotedForMessage(arg);
    }
    return "unexpected argument " + quotedForMessage(firstStrayArgument(argc, argv));
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char** argv, CommandLineStage stage,
                                     std::optional<RunSetup>* setup) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // "-help" is --help, not -h -e -l -p, as Qt's own options are words after one dash too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption setupOption(QStringLiteral("setup"), QString(),
                                         QStringLiteral("SETUP"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(setupOption);
    const bool parsed = parser.parse(arguments);

    // An option unknown here may be one of Qt's (-platform offscreen): only the QApplication can
    // say, and it needs the window system for that. What is plainly ours is answered at once.
    if (!parsed && stage == CommandLineStage::BeforeQt)
        return std::nullopt;
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const std::string line = refusalOf(parser, argc, argv);
        std::fprintf(stderr, "sonicle2: %s (see --help)\n", line.c_str());
        std::fflush(stderr);
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (parser.isSet(version)) {
        std::printf("sonicle2 %s\n", kVersion);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (parser.isSet(setupOption)) {
        // Given twice, the set-ups might disagree: neither is taken.
        const QStringList given = parser.values(setupOption);
        if (given.size() > 1) {
            std::fputs("sonicle2: --setup given more than once\n", stderr);
            return 2;
        }
        const SetupReading reading = readSetupOrLink(given.front().toStdString());
        if (const auto* refusal = std::get_if<SetupRefusal>(&reading)) {
            std::fprintf(stderr, "sonicle2: --setup: %s\n", refusal->message.c_str());
            std::fflush(stderr);
            return 2;
        }
        if (setup != nullptr)
            *setup = std::get<RunSetup>(reading);
    }
    return std::nullopt;
}

void beginWindowSystemCheck() {
    heldMessages = new std::vector<HeldMessage>;
    previousHandler = qInstallMessageHandler(holdOrFail);
}

void endWindowSystemCheck() {
    qInstallMessageHandler(passOnWithoutControls);
    for (const HeldMessage& held : *heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        passOnWithoutControls(held.type, context, held.text);
    }
    delete heldMessages;
    heldMessages = nullptr;
}

}  // namespace sonicle2
