#pragma once
// The program's profile: QSettings under organisation and application
// "Korvantis", with sections and keys as the program names them. Strings are
// in the ANSI code page.

#include <QString>

#include <string>

namespace app {

class Profile {
public:
    static int getInt(const char* section, const char* key, int defaultValue);
    static void writeInt(const char* section, const char* key, int value);
    static std::string getString(const char* section, const char* key, const std::string& defaultValue);
    static void writeString(const char* section, const char* key, const std::string& value);
    // Unicode text that is no stored string of a project (file paths).
    static QString getText(const QString& section, const QString& key, const QString& defaultValue = {});
    static void writeText(const QString& section, const QString& key, const QString& value);
    static void remove(const QString& section, const QString& key);
    // Drops a whole section (tests start from a fresh profile with it).
    static void removeSection(const QString& section);
    static bool contains(const QString& section, const QString& key);
};

} // namespace app
