#pragma once
// Dialog data exchange: moving a dialog's members into its controls
// (loading) or the controls' values into the members (saving). A value that
// cannot be read while saving shows the framework's message, puts the focus
// on its control and ends the exchange, so the members after it keep their
// values.
//
// Texts are stored bytes in the ANSI code page; a typed text the code page
// cannot hold is refused with a message. A text whose control still shows
// what was loaded keeps its stored bytes exactly.

#include "platform/win/WinTypes.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

class QWidget;

namespace app {

class Dialog;

// Thrown by Fail after the message; updateData catches it.
class DataExchangeFailure : public std::exception {
public:
    const char* what() const noexcept override { return "dialog data exchange failed"; }
};

class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_dialog(dialog) {}

    const bool m_bSaveAndValidate;

    Dialog& dialog() const { return m_dialog; }
    // ASSUMPTION: the dialog has a control with this id.
    QWidget* control(int id) const;
    // Shows the message, gives the control the focus (selecting an edit's
    // text) and throws DataExchangeFailure.
    [[noreturn]] void Fail(int id, const QString& message) const;

private:
    Dialog& m_dialog;
};

// The framework's messages for numbers that cannot be read.
QString integerParseMessage();
QString unsignedParseMessage();
QString realParseMessage();
// The message for typed text the code page cannot hold.
QString codePageMessage();

// Edits (single- or multi-line; multi-line edits show CR LF as line breaks)
// and the edit fields of drop-down combo boxes.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// A signed decimal number within the int32 range.
void DDX_Text(DataExchange& dx, int id, std::int32_t& value);
// An unsigned decimal number within the uint32 range.
void DDX_Text(DataExchange& dx, int id, std::uint32_t& value);
// A real number, shown with up to 15 significant digits.
void DDX_Text(DataExchange& dx, int id, double& value);
// Check boxes: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(DataExchange& dx, int id, std::int32_t& value);
// The radio group that starts with `firstId`: the index of the checked
// button, -1 for none. Loading a value outside the group clears them all.
void DDX_Radio(DataExchange& dx, int firstId, std::int32_t& value);
// The selected index of a combo box, -1 for none.
void DDX_CBIndex(DataExchange& dx, int id, std::int32_t& value);
// The edit text of a drop-down combo box.
void DDX_CBString(DataExchange& dx, int id, std::string& value);

// Range checks, run after the exchange of the same control; they check only
// while saving and fail with the framework's range message.
void DDV_MinMaxUInt(DataExchange& dx, int id, std::uint32_t value, std::uint32_t minimum, std::uint32_t maximum);
void DDV_MinMaxDouble(DataExchange& dx, int id, double value, double minimum, double maximum);

} // namespace app
