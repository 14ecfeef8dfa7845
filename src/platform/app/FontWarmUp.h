#pragma once
// Reading the installed fonts takes milliseconds at start-up: fontconfig's
// configuration files and caches, then Qt's font database built from them.
// Both are read on a worker while the program makes its application object
// and its first window, so the first text measured waits only for what is
// left of it.
//
//     app::FontWarmUp fonts;                                  // before
//     QApplication application(argc, argv);
//     const std::jthread database = fonts.fillDatabase();     // after

#include <thread>

namespace app {

class FontWarmUp {
public:
    // Starts reading fontconfig's configuration.
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Once the application object exists: fills Qt's font database on a
    // worker. Keep the thread in a scope that ends before the application
    // object's.
    std::jthread fillDatabase();

private:
    std::thread m_configuration;
};

} // namespace app
