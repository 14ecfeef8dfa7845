/*
 * Tells whether a lock key is on by asking the installed reader function if there is one, and
 * otherwise the keyboard lights under /sys/class/leds.
 */
#include "platform/app/LockKeys.h"

#include <QDir>
#include <QFile>

namespace app {
namespace {

std::function<bool(LockKey)>& reader()
{
    static std::function<bool(LockKey)> instance;
    return instance;
}

bool keyboardLightOn(LockKey key)
{
    const char* suffix = key == LockKey::Caps ? "::capslock" : key == LockKey::Num ? "::numlock" : "::scrolllock";
    QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*") + QLatin1String(suffix)}, QDir::Dirs | QDir::System);
    // Several keyboards may each have such a light, and one lit light is enough; a brightness that
    // cannot be read or is no number counts as dark.
    for (const QString& name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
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
