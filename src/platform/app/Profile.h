#pragma once
// The program's profile: QSettings under organisation and application
// "Korvantis", with sections and keys as the program names them. Strings are
// in the ANSI code page.

#include <string>

namespace app {

class Profile {
public:
    static int getInt(const char* section, const char* key, int defaultValue);
    static void writeInt(const char* section, const char* key, int value);
    static std::string getString(const char* section, const char* key, const std::string& defaultValue);
    static void writeString(const char* section, const char* key, const std::string& value);
};

} // namespace app
