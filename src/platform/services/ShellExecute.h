#pragma once
// The shell's "open" and "explore" verbs, without a shell: programs start
// with an argument list, documents, folders and addresses open through the
// desktop's handler. Tests install a recording launcher (AppServices.h).

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace app {

// Starts programs and hands documents, folders and addresses to the
// desktop: the platform's own, through QProcess and QDesktopServices.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool startProgram(const QString& program, const QStringList& arguments);
    virtual bool openUrl(const QUrl& url);
};

// Records what would have been started; answers from `succeed`.
class RecordingLauncher : public Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;

    std::vector<Start> programs;
    std::vector<QUrl> urls;
    bool succeed = true;
};

// The installed launcher (AppServices.h).
Launcher& launcher();

// The platform's result codes: above 32 is success.
enum ShellResult : int {
    SHELL_OUT_OF_RESOURCES = 0,
    SHELL_FILE_NOT_FOUND = 2,
    SHELL_PATH_NOT_FOUND = 3,
    SHELL_ACCESS_DENIED = 5,
    SHELL_NO_ASSOCIATION = 31,
    SHELL_OK = 42,
};

// `file` and `parameters` are stored Windows-form bytes (tokens already
// expanded). The parameters of a program are split into arguments the way a
// command line is, and never reach a shell.
int shellExecute(const std::string& verb, const std::string& file, const std::string& parameters);

} // namespace app
