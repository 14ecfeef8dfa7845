/*
 * Reads and writes the program's settings through one shared QSettings, each value under
 * "section/key". Narrow strings are stored as Unicode text and converted back to bytes on reading,
 * while the QString functions pass their text through unchanged.
 */
#include "platform/services/Profile.h"

#include "platform/win/Cp1252.h"

#include <QSettings>

namespace app {
namespace {

QString keyPath(const char* section, const char* key)
{
    // The slash is QSettings' group separator: section "View" and key "Zoom" give "View/Zoom",
    // which is what lets removeSection() drop a section by its name.
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(key);
}

// One instance for the process: making a QSettings per key is slow, and
// instances in one process share what they read and write anyway.
QSettings& settings()
{
    static QSettings instance(QStringLiteral("Korvantis"), QStringLiteral("Korvantis"));
    return instance;
}

} // namespace

int Profile::getInt(const char* section, const char* key, int defaultValue)
{
    // The default serves for an absent key and also for a stored value that is no number, such as
    // "abc".
    bool ok = false;
    const int value = settings().value(keyPath(section, key)).toInt(&ok);
    return ok ? value : defaultValue;
}

void Profile::writeInt(const char* section, const char* key, int value)
{
    settings().setValue(keyPath(section, key), value);
}

std::string Profile::getString(const char* section, const char* key, const std::string& defaultValue)
{
    const QVariant value = settings().value(keyPath(section, key));
    // Only an absent key gives the default; a stored empty string comes back empty.
    if (!value.isValid())
        return defaultValue;
    return win::fromUnicodeLossy(value.toString());
}

void Profile::writeString(const char* section, const char* key, const std::string& value)
{
    settings().setValue(keyPath(section, key), win::toUnicode(value));
}

QString Profile::getText(const QString& section, const QString& key, const QString& defaultValue)
{
    return settings().value(section + QLatin1Char('/') + key, defaultValue).toString();
}

void Profile::writeText(const QString& section, const QString& key, const QString& value)
{
    settings().setValue(section + QLatin1Char('/') + key, value);
}

void Profile::remove(const QString& section, const QString& key)
{
    settings().remove(section + QLatin1Char('/') + key);
}

void Profile::removeSection(const QString& section)
{
    // Removing a group's name removes the keys below it. The section must not be empty: QSettings
    // takes an empty name as everything in the current group.
    settings().remove(section);
}

bool Profile::contains(const QString& section, const QString& key)
{
    return settings().contains(section + QLatin1Char('/') + key);
}

} // namespace app
