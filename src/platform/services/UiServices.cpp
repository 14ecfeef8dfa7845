/*
 * Holds two forms of the modal services: WidgetUi shows real Qt dialogs and waits for the user,
 * RecordingUi notes each request and answers from queues filled beforehand. The free messageBox()
 * functions add the program's title and go to whichever is installed, so callers are the same for
 * both. Results are in the platform's terms, IDs and COLORREF values, not Qt's.
 */
#include "platform/services/UiServices.h"

#include "platform/win/Cp1252.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace app {
QString applicationTitle()
{
    return QStringLiteral("Korvantis");
}

int messageBox(const std::string& text, unsigned style)
{
    return messageBox(win::toUnicode(text), style);
}

int messageBox(const QString& text, unsigned style)
{
    return ui().messageBox(text, applicationTitle(), style);
}

int WidgetUi::messageBox(const QString& text, const QString& caption, unsigned style)
{
    QMessageBox box;
    box.setWindowTitle(caption);
    box.setText(text);
    // The style packs two choices: the second hex digit is the icon, the lowest the buttons. With
    // the platform's values, MB_YESNO | MB_ICONQUESTION is 0x24: 0x20 picks the question icon and
    // 4 picks Yes and No.
    switch (style & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (style & 0x0F) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // exec() returns the standard button, which has Qt's value and must be translated. Closing a
    // box that has only OK also counts as Ok.
    switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

std::optional<QString> WidgetUi::chooseFile(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialPath, request.filter);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening demands a file that exists; saving must accept a name that does not exist yet.
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<COLORREF> WidgetUi::chooseColour(COLORREF initial)
{
    QColorDialog dialog(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)),
                        QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dialog.selectedColor();
    // QColor gives its parts as int from 0 to 255, so the narrowing loses nothing.
    return RGB(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

void WidgetUi::beginWaitCursor()
{
    // Qt stacks override cursors, so waits may nest, and each begin needs its own end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WidgetUi::endWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

int WidgetUi::runModal(QDialog& dialog)
{
    return dialog.exec();
}

// Answers without running the dialog's loop. A result set by the onModal callback comes first,
// then the next queued answer, then IDCANCEL.
int RecordingUi::runModal(QDialog& dialog)
{
    modalRuns.push_back(dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName());
    // -1 marks "no result yet". QDialog's reject() sets 0 and accept() sets 1, so a callback that
    // rejects the dialog can be told from one that leaves it alone.
    dialog.setResult(-1);
    if (onModal)
        onModal(dialog);
    // Returning here leaves the queue untouched for a later dialog.
    if (dialog.result() != -1)
        return dialog.result();
    if (!modalAnswers.empty()) {
        const int answer = modalAnswers.front();
        modalAnswers.pop_front();
        return answer;
    }
    return IDCANCEL;
}

int RecordingUi::messageBox(const QString& text, const QString& caption, unsigned style)
{
    messages.push_back({text, caption, style});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    const unsigned buttons = style & 0x0F;
    // With no queued answer the box is agreed to: Yes where it offers Yes, otherwise OK, even when
    // it also has Cancel.
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

std::optional<QString> RecordingUi::chooseFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    // An empty queue acts like a user who cancels; the request is recorded all the same.
    if (files.empty())
        return std::nullopt;
    const std::optional<QString> file = files.front();
    files.pop_front();
    return file;
}

std::optional<COLORREF> RecordingUi::chooseColour(COLORREF initial)
{
    colourRequests.push_back(initial);
    if (colours.empty())
        return std::nullopt;
    // Copied before pop_front(), which destroys the element front() refers to.
    auto colour = colours.front();
    colours.pop_front();
    return colour;
}

std::vector<QString> RecordingUi::texts() const
{
    std::vector<QString> out;
    for (const auto& m : messages)
        out.push_back(m.text);
    return out;
}

} // namespace app
