// Loading the tools module from a file: a file that is not the whole module of this version is
// refused with its name and the reason, and one that would kill the program while it loads (a
// library cut short) is never loaded at all.
#include <sys/stat.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "app/tools_module.h"
#include "present/texts.h"

using namespace sonicle2;

namespace {

// Writes the first `size` bytes of the file at `from` (all of it for -1) to `to`.
bool copyStart(const QString& from, const QString& to, qint64 size) {
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = size < 0 ? in.readAll() : in.read(size);
    return out.write(bytes) == bytes.size();
}

}  // namespace

class TestToolsLoader : public QObject {
    Q_OBJECT
  private slots:
    void badFilesAreRefusedWithTheirReason_data();
    void badFilesAreRefusedWithTheirReason();
    void everyFileTriedIsNamed();
    void theModuleItselfLoads();
    void theModulesToolsShowTheWindowsLanguage();
};

void TestToolsLoader::badFilesAreRefusedWithTheirReason_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // the start of it
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
    QTest::newRow("empty") << "empty"
                           << "empty";
    QTest::newRow("a few bytes") << "a few bytes"
                                 << "too short for a library";
    QTest::newRow("random bytes") << "random bytes"
                                  << "not a library (no ELF header)";
    QTest::newRow("a folder") << "folder"
                              << "Is a directory";
    QTest::newRow("a pipe") << "pipe"
                            << "not a regular file";
    QTest::newRow("the module cut at 30000 bytes") << "cut 30000"
                                                   << "cut short: 30000 bytes";
    QTest::newRow("the module cut at 1000 bytes") << "cut 1000"
                                                  << "cut short: 1000 bytes";
    QTest::newRow("the module less its last byte") << "cut -1"
                                                   << "cut short: ";
    QTest::newRow("another library") << "other library"
                                     << "not the sonicle2 tools module";
    QTest::newRow("another version") << "old version"
                                     << "made for sonicle2 0.9, not ";
    QTest::newRow("a factory that gives nothing") << "null factory"
                                                  << "the module gave no tools";
}

void TestToolsLoader::badFilesAreRefusedWithTheirReason() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QString path = directory.filePath(QStringLiteral("libsonicle2-tools.so"));
    const QString module = QStringLiteral(SONICLE2_TOOLS_MODULE);
    if (kind == QLatin1String("empty")) {
        QVERIFY(copyStart(module, path, 0));
    } else if (kind == QLatin1String("a few bytes")) {
        QVERIFY(copyStart(module, path, 20));
    } else if (kind == QLatin1String("random bytes")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray bytes(40000, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919 + 13) % 251);
        file.write(bytes);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("libsonicle2-tools.so")));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind.startsWith(QLatin1String("cut "))) {
        qint64 size = kind.mid(4).toLongLong();
        if (size < 0)
            size += QFileInfo(module).size();
        QVERIFY(copyStart(module, path, size));
    } else if (kind == QLatin1String("other library")) {
        path = QStringLiteral(SONICLE2_OTHER_LIBRARY);
    } else if (kind == QLatin1String("old version")) {
        path = QStringLiteral(SONICLE2_OLD_MODULE);
    } else if (kind == QLatin1String("null factory")) {
        path = QStringLiteral(SONICLE2_NULL_MODULE);
    }
    QString failure;
    QCOMPARE(loadToolsModule({path}, &failure), nullptr);
    QVERIFY2(failure.startsWith(path + QStringLiteral(": ") + reason), qPrintable(failure));
    QVERIFY2(!failure.contains('\n'), qPrintable(failure));
}

// Each file tried is named with why it was not taken, one line each, in the order tried.
void TestToolsLoader::everyFileTriedIsNamed() {
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString beside = directory.filePath(QStringLiteral("libsonicle2-tools.so"));
    QVERIFY(copyStart(QStringLiteral(SONICLE2_TOOLS_MODULE), beside, 30000));
    const QString installed = directory.filePath(QStringLiteral("lib/libsonicle2-tools.so"));
    QString failure;
    QCOMPARE(loadToolsModule({beside, installed}, &failure), nullptr);
    QCOMPARE(
        failure.split('\n'),
        QStringList({beside + QStringLiteral(": cut short: 30000 bytes where its headers need ") +
                         failure.section(QStringLiteral("need "), 1, 1).section('\n', 0, 0),
                     installed + QStringLiteral(": No such file or directory")}));
}

// The module as built passes every check, after a file that does not.
void TestToolsLoader::theModuleItselfLoads() {
    const QString module = QStringLiteral(SONICLE2_TOOLS_MODULE);
    QCOMPARE(toolsModuleFileProblem(module), QString());
    QString failure = QStringLiteral("not cleared");
    ToolsModule* tools = loadToolsModule({QStringLiteral(SONICLE2_NULL_MODULE), module}, &failure);
    QVERIFY2(tools != nullptr, qPrintable(failure));
    QCOMPARE(failure, QString());
}

// A module loaded from its file keeps a texts' lookup of its own: the language the window chose
// reaches its tools only as the window tells it, when it creates them and when it changes.
void TestToolsLoader::theModulesToolsShowTheWindowsLanguage() {
    QString failure;
    ToolsModule* tools = loadToolsModule({QStringLiteral(SONICLE2_TOOLS_MODULE)}, &failure);
    QVERIFY2(tools != nullptr, qPrintable(failure));
    const auto title = [] { return QString::fromUtf8(text(Text::FrequencyGraphTitle)); };
    QVERIFY(setLanguage("designed"));
    const QString designed = title();

    QVERIFY(setLanguage("de"));
    tools->setLanguage(currentLanguage());
    const std::unique_ptr<FrequencyGraph> graph(tools->createFrequencyGraph(nullptr));
    QVERIFY(title() != designed);
    QCOMPARE(graph->widget()->windowTitle(), title());

    QVERIFY(setLanguage("fr"));
    tools->setLanguage(currentLanguage());
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(graph->widget(), &change);
    QCOMPARE(graph->widget()->windowTitle(), title());
    QVERIFY(setLanguage("designed"));
}

QTEST_MAIN(TestToolsLoader)
#include "tst_tools_loader.moc"
