#pragma once
// Stored paths are Windows-form byte strings (backslashes, maybe a drive
// letter) in the ANSI code page. They turn into native paths only at the
// boundary, when a file is opened or a program started.

#include <QString>

#include <string>

namespace win {

// Backslashes become slashes and a leading drive letter ("C:") is dropped, so
// "C:\Media\a.wav" names "/Media/a.wav". When that exact name does not exist,
// each component is matched without regard to case against what is on disk,
// so projects made on Windows open; the first match wins.
QString nativePath(const std::string& windowsPath);

// The Windows form of a native path: slashes become backslashes. Characters
// the code page cannot hold become '?'.
std::string windowsPath(const QString& nativePath);

// The program file's full path in Windows form, cut to 256 characters as the
// platform's module-path buffer does. Tests may set it.
std::string modulePath();
void setModulePath(const std::string& windowsForm);

// The module path cut before its last backslash (whole when it has none).
std::string programFolder();
// The module path cut before its first backslash (whole when it has none).
std::string programDrive();

} // namespace win
