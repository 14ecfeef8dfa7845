#pragma once
// Helpers shared by the tests.

#include "platform/services/AppServices.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace kvtest {

// The services every test runs with, installed by the test main: a
// RecordingUi (no modal window ever blocks) and a RecordingLauncher (no test
// starts a program or opens the desktop's handler); the clipboard and the
// video clock are the system's. Model services are not installed: tests that
// need one install a fake with ScopedModelServices.
void installTestServices();

// The recorder installed now.
app::RecordingUi& recorder();

// Gives the test a fresh recorder and puts the previous one back afterwards.
class UiRecorderScope {
public:
    UiRecorderScope();
    ~UiRecorderScope();
    UiRecorderScope(const UiRecorderScope&) = delete;
    UiRecorderScope& operator=(const UiRecorderScope&) = delete;
    app::RecordingUi& ui() { return m_ui; }

private:
    app::RecordingUi* m_previous;
    app::ScopedAppServices m_scope;
    app::RecordingUi& m_ui;
};

// Gives the test a fresh recording launcher for its time.
class LauncherScope {
public:
    LauncherScope() : LauncherScope(std::make_unique<app::RecordingLauncher>()) {}
    app::RecordingLauncher& launcher() { return *m_launcher; }

private:
    explicit LauncherScope(std::unique_ptr<app::RecordingLauncher> made);

    app::RecordingLauncher* m_launcher;
    app::ScopedAppServices m_scope;
};

// ../shared/corpus next to the project, or empty when it is absent.
QString corpusDir();
// A folder under the build tree for pictures a person may look at.
QString outputDir();

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace kvtest
