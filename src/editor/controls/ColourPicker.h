#pragma once
// The colour button of the property dialogs: a swatch of the chosen colour
// with a drop-down arrow. A click opens CColourPickerPopup under it; the
// popup reports to the picker, and the picker reports to its parent with
// the program's own colour messages (all sent synchronously, wParam a
// colour, lParam the picker's control id):
//
//   WM_COLOUR_DROPDOWN      the popup opened (the picker's colour)
//   WM_COLOUR_SELCHANGE     the highlight moved, or a confirmed choice
//                           changed the colour
//   WM_COLOUR_CLOSEUP       the popup closed; always before the end message
//   WM_COLOUR_SELENDOK      a choice was confirmed (the new colour)
//   WM_COLOUR_SELENDCANCEL  the choice was cancelled (the colour it had)
//
// The picked colour is the swatch (background) colour, and it changes only
// when a choice is confirmed.

#include "platform/framework/SubclassedControl.h"
#include "platform/win/WinTypes.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace app {
class DataExchange;
}
namespace gdi {
class DeviceContext;
}

namespace editor {

class CColourPickerPopup;

inline constexpr unsigned WM_USER = 0x0400;
inline constexpr unsigned WM_COLOUR_SELCHANGE = WM_USER + 1001;
inline constexpr unsigned WM_COLOUR_DROPDOWN = WM_USER + 1002;
inline constexpr unsigned WM_COLOUR_CLOSEUP = WM_USER + 1003;
inline constexpr unsigned WM_COLOUR_SELENDOK = WM_USER + 1004;
inline constexpr unsigned WM_COLOUR_SELENDCANCEL = WM_USER + 1005;

// The colour that draws as the button face.
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

class CColourPicker : public QPushButton, public app::SubclassedControl {
public:
    // The parent's handler of the picker's messages.
    using MessageHandler = std::function<void(unsigned message, COLORREF colour, int controlId)>;

    explicit CColourPicker(QWidget* parent = nullptr);
    ~CColourPicker() override;

    COLORREF GetColour() const { return m_crBackground; }
    void SetColour(COLORREF colour) { SetBkColour(colour); }
    COLORREF GetDefaultColour() const { return m_crDefault; }
    void SetDefaultColour(COLORREF colour) { m_crDefault = colour; }
    void SetBkColour(COLORREF colour);
    void SetTextColour(COLORREF colour);
    void SetDefaultText(const QString& text) { m_strDefaultText = text; }
    void SetCustomText(const QString& text) { m_strCustomText = text; }
    void SetMessageHandler(MessageHandler handler) { m_handler = std::move(handler); }

    bool IsActive() const { return m_bActive; }
    // The open popup, or null.
    CColourPickerPopup* Popup() const;
    win::Rect ArrowRect() const { return m_arrowRect; }
    // The control id the messages carry: the object name as a number.
    int ControlId() const;

    // Sizes the button to its arrow; the dialog calls it once the template
    // has placed the button.
    void PreSubclassWindow() override;
    // The button as it draws itself.
    QImage Render() const;

    // The popup's messages.
    void OnPopupSelChange(COLORREF colour);
    void OnPopupSelEndOK(COLORREF colour);
    void OnPopupSelEndCancel(COLORREF colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();
    void SizeToArrow();
    void DrawItem(gdi::DeviceContext& dc) const;
    void Send(unsigned message, COLORREF colour) const;

    COLORREF m_crDefault = RGB(128, 128, 128);
    bool m_bActive = false;
    bool m_bTrackSelection = false;
    COLORREF m_crBackground;
    COLORREF m_crText;
    win::Rect m_arrowRect;
    QString m_strDefaultText = QStringLiteral("Automatic");
    QString m_strCustomText = QStringLiteral("More Colours...");
    MessageHandler m_handler;
    QPointer<CColourPickerPopup> m_popup;
};

// Binds the picker with the id to a colour member: saving reads the
// picker's colour, loading sets it.
void DDX_ColourPicker(app::DataExchange& dx, int id, COLORREF& colour);

} // namespace editor
