#include "TestSupport.h"

#include <QFileInfo>

namespace kvtest {
namespace {
app::RecordingUi* g_recorder = nullptr;

void install()
{
    auto fresh = std::make_unique<app::RecordingUi>();
    g_recorder = fresh.get();
    app::setUi(std::move(fresh));
}
} // namespace

void RecordingUiEnvironment::SetUp()
{
    install();
}

app::RecordingUi& recorder()
{
    if (!g_recorder)
        install();
    return *g_recorder;
}

UiRecorderScope::UiRecorderScope()
{
    install();
}

UiRecorderScope::~UiRecorderScope()
{
    install();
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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace kvtest
