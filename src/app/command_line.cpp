#include "app/command_line.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app_settings.h"
#include "platform/message_text.h"

namespace sonicle2 {
namespace {

constexpr char kUsage[] =
    "usage: sonicle2 [--help] [--version]\n"
    "\n"
    "Animates the Doppler effect for sound: a source and a receiver move along one track while\n"
    "the source emits pulses, and two strip charts mark every emitted and every received pulse.\n"
    "Everything is chosen in the window; see sonicle2(1).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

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

}  // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("sonicle2 %s\n", kVersion);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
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
