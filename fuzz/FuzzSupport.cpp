#include "FuzzSupport.h"

#include "platform/app/UiServices.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <memory>

namespace kvfuzz {

void init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    app::setUi(std::make_unique<app::RecordingUi>());
}

QString writeTempFile(const std::uint8_t* data, std::size_t size, const char* suffix)
{
    const QString path = QDir::tempPath() + QStringLiteral("/kvfuzz-%1%2")
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(QString::fromLatin1(suffix));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace kvfuzz
