#include "platform/services/LockKeys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace app {
namespace {

std::function<bool(LockKey)>& reader()
{
    static std::function<bool(LockKey)> instance;
    return instance;
}

// The lights' brightness files by key. The status bar asks at every idle
// pass; the folder is listed again only after a while, for keyboards
// plugged in meanwhile.
const QStringList& lightFiles(LockKey key)
{
    constexpr qint64 kListAgainMs = 2000;
    static QStringList files[3];
    static QElapsedTimer listed;
    if (!listed.isValid() || listed.hasExpired(kListAgainMs)) {
        listed.start();
        const QDir leds(QStringLiteral("/sys/class/leds"));
        const QStringList names = leds.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
        const char* suffixes[] = {"::capslock", "::numlock", "::scrolllock"};
        for (int k = 0; k < 3; ++k) {
            files[k].clear();
            for (const QString& name : names)
                if (name.endsWith(QLatin1String(suffixes[k])))
                    files[k].push_back(leds.filePath(name + QStringLiteral("/brightness")));
        }
    }
    return files[int(key)];
}

bool keyboardLightOn(LockKey key)
{
    for (const QString& path : lightFiles(key)) {
        QFile brightness(path);
        if (brightness.open(QIODevice::ReadOnly) && brightness.read(8).trimmed().toInt() > 0)
            return true;
    }
    return false;
}

} // namespace

bool isLockKeyOn(LockKey key)
{
    return reader() ? reader()(key) : keyboardLightOn(key);
}

void setLockKeyReader(std::function<bool(LockKey)> fn)
{
    reader() = std::move(fn);
}

} // namespace app
