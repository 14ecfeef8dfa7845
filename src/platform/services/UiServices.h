#pragma once
// Every modal thing the program shows goes through these services: message
// boxes, file and colour dialogs, the wait cursor. The application installs the widget
// implementation; tests install a RecordingUi, which records texts and
// answers from a script, so no test ever blocks on a modal window.

#include "platform/win/WinTypes.h"

#include <QString>

#include <functional>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;

namespace app {

// Message box styles and answers, with the platform's values.
enum MessageStyle : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum DialogAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct FileDialogRequest {
    bool open = true;       // false: a save dialog
    QString title;
    QString filter;         // Qt form: "Project Files (*.kvx);;All Files (*)"
    QString defaultSuffix;  // without the dot
    QString initialPath;
};

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual int messageBox(const QString& text, const QString& caption, unsigned style) = 0;
    // The chosen native path, or nothing when cancelled.
    virtual std::optional<QString> chooseFile(const FileDialogRequest& request) = 0;
    // The colour dialog, fully open and allowing any colour, starting at
    // `initial`; the chosen colour, or nothing when cancelled.
    virtual std::optional<COLORREF> chooseColour(COLORREF initial) = 0;
    virtual void beginWaitCursor() = 0;
    virtual void endWaitCursor() = 0;
    // Runs a dialog (or any top-level window that ends with QDialog::done)
    // modally and returns its result.
    virtual int runModal(QDialog& dialog) = 0;
};

// The installed services (AppServices.h).
UiServices& ui();

// The caption of the program's message boxes.
QString applicationTitle();

// A message with the application's title; the text is in the ANSI code page.
// The default style is the exclamation icon with an OK button.
int messageBox(const std::string& text, unsigned style = MB_OK | MB_ICONEXCLAMATION);
int messageBox(const QString& text, unsigned style = MB_OK | MB_ICONEXCLAMATION);

class WaitCursor {
public:
    WaitCursor() { ui().beginWaitCursor(); }
    ~WaitCursor() { ui().endWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Shows real widgets.
class WidgetUi : public UiServices {
public:
    int messageBox(const QString& text, const QString& caption, unsigned style) override;
    std::optional<QString> chooseFile(const FileDialogRequest& request) override;
    std::optional<COLORREF> chooseColour(COLORREF initial) override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    int runModal(QDialog& dialog) override;
};

// Records what would have been shown and answers from scripts; with an empty
// script a message box answers IDOK (or IDYES for yes/no styles) and a file
// dialog and a colour dialog are cancelled.
class RecordingUi : public UiServices {
public:
    struct Message {
        QString text;
        QString caption;
        unsigned style = 0;
    };

    int messageBox(const QString& text, const QString& caption, unsigned style) override;
    std::optional<QString> chooseFile(const FileDialogRequest& request) override;
    std::optional<COLORREF> chooseColour(COLORREF initial) override;
    void beginWaitCursor() override { ++waitDepth; }
    void endWaitCursor() override { --waitDepth; }
    // Never shows the dialog: records its object name, lets the test's
    // `onModal` act on it (set controls, call its slots) and returns the
    // dialog's result if `onModal` ended it with done(), else the next
    // scripted answer, else IDCANCEL.
    int runModal(QDialog& dialog) override;

    std::vector<QString> texts() const;

    std::vector<Message> messages;
    std::deque<int> answers;
    std::vector<FileDialogRequest> fileRequests;
    std::deque<std::optional<QString>> files;
    std::vector<COLORREF> colourRequests;
    std::deque<std::optional<COLORREF>> colours;
    std::vector<QString> modalRuns;
    std::function<void(QDialog&)> onModal;
    std::deque<int> modalAnswers;
    int waitDepth = 0;
};

} // namespace app
