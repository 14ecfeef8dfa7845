#pragma once
// Helpers shared by the tests.

#include "platform/app/UiServices.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace kvtest {

// Installs a fresh RecordingUi before every test program run.
class RecordingUiEnvironment : public testing::Environment {
public:
    void SetUp() override;
};

// The recorder installed for the running test; cleared by UiRecorderScope.
app::RecordingUi& recorder();

// Gives the test a fresh recorder and restores a clean one afterwards.
class UiRecorderScope {
public:
    UiRecorderScope();
    ~UiRecorderScope();
    app::RecordingUi& ui() { return recorder(); }
};

// ../shared/corpus next to the project, or empty when it is absent.
QString corpusDir();
// A folder under the build tree for pictures a person may look at.
QString outputDir();

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace kvtest
