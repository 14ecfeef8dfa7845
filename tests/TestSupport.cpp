/*
 * Installs the recording services and swaps in fresh ones for the length of a scope. The services
 * own each recorder, while g_recorder only points at the newest, so nested recorder scopes must
 * end in reverse order. The remaining helpers locate the test folders and read or write whole
 * files.
 */
#include "TestSupport.h"

#include <QFileInfo>

namespace kvtest {
namespace {

app::RecordingUi* g_recorder = nullptr;

// Services holding a fresh recorder, which becomes the one installed now.
app::AppServices freshRecorder()
{
    auto ui = std::make_unique<app::RecordingUi>();
    g_recorder = ui.get();
    app::AppServices services;
    services.ui = std::move(ui);
    return services;
}

} // namespace

void installTestServices()
{
    app::AppServices services = freshRecorder();
    services.launcher = std::make_unique<app::RecordingLauncher>();
    app::installServices(std::move(services));
}

app::RecordingUi& recorder()
{
    if (g_recorder == nullptr)
        installTestServices();
    return *g_recorder;
}

// Members initialise in declaration order: the previous recorder is saved before freshRecorder
// overwrites g_recorder, and m_ui binds to the new one.
UiRecorderScope::UiRecorderScope()
    : m_previous(&recorder()), m_scope(freshRecorder()), m_ui(*g_recorder)
{
}

UiRecorderScope::~UiRecorderScope()
{
    g_recorder = m_previous;
}

namespace {

app::AppServices withLauncher(std::unique_ptr<app::RecordingLauncher> launcher)
{
    app::AppServices services;
    services.launcher = std::move(launcher);
    return services;
}

} // namespace

LauncherScope::LauncherScope(std::unique_ptr<app::RecordingLauncher> made)
    : m_launcher(made.get()), m_scope(withLauncher(std::move(made)))
{
}

QString corpusDir()
{
    const QString dir = QStringLiteral(KV_CORPUS_DIR);
    return QFileInfo(dir).isDir() ? QDir(dir).canonicalPath() : QString();
}

QString outputDir()
{
    const QString dir = QStringLiteral(KV_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened gives the same empty result as an empty file.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace kvtest
