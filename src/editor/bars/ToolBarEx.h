#pragma once
// The editor's flat toolbar: buttons without frames that rise under the
// mouse (hot tracking, ended by a 250 ms timer once the mouse has left the
// bar), sink while pressed or checked (the image one pixel right and down),
// disabled buttons with embossed images, separators as etched lines and a
// gripper of two raised bars at the leading edge of a docked bar. The
// pixels are drawn through the platform's device contexts in the bar's
// face, highlight and shadow colours, which follow the palette.
//
// The buttons are items of one strip widget, not a widget each: the bar
// lays them out, draws them in one pass and finds the one under the mouse.
// Around its painting it sends its creation parent the custom-draw
// notifications (CCustomDrawNotifier). A button may carry a text label below
// its image, in the label font.

#include "platform/win/WinTypes.h"

#include <QImage>
#include <QPointer>
#include <QToolBar>

#include <map>
#include <memory>
#include <vector>

namespace app {
class MdiFrameWnd;
}
namespace gdi {
class DeviceContext;
class Font;
}

namespace editor {

struct ToolBarResource;

class CToolBarEx : public QToolBar {
public:
    // Button images are 16 x 15 pixels; buttons 23 x 22.
    static constexpr int kImageWidth = 16;
    static constexpr int kImageHeight = 15;
    static constexpr int kButtonWidth = 23;
    static constexpr int kButtonHeight = 22;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kHotTrackingMs = 250;
    static constexpr int kGripperExtent = 10;

    struct Colours {
        COLORREF face = 0xC0C0C0;
        COLORREF highlight = 0xFFFFFF;
        COLORREF shadow = 0x808080;
    };
    // What a button's look depends on.
    struct ButtonState {
        bool enabled = true;
        bool checked = false;
        bool pressed = false;
        bool hot = false;
    };

    explicit CToolBarEx(QWidget* parent = nullptr);
    ~CToolBarEx() override;

    // Buttons from the resource's table with images from the strip
    // ":/toolbars/<id>.png" (one 16 x 15 image per button, separators have
    // none); each button carries its command through the frame.
    bool LoadToolBar(const ToolBarResource& resource, app::MdiFrameWnd& frame);
    // The resource picture of a bar's button images, side by side.
    static QString ImageStripPath(int resourceId);
    int resourceId() const { return m_nResourceId; }

    const Colours& colours() const { return m_colours; }
    // Index of the button under the mouse among the buttons (separators not
    // counted), -1 for none.
    int hotButton() const { return m_nHotButton; }
    // The widget the buttons are drawn on and that takes their mouse events.
    QWidget* buttonStrip() const;
    // The command's button in the strip's coordinates; empty for a command
    // without a button.
    QRect buttonRect(int commandId) const;
    QAction* buttonAction(int commandId) const;
    // The button's 16 x 15 image; null for a command without a button.
    QImage buttonImage(int commandId) const;

    // Sizes of the buttons and of their images (the platform's
    // TB_SETBUTTONSIZE and TB_SETBITMAPSIZE, as SetSizes sends them); the
    // image offset follows.
    void SetSizes(QSize button, QSize image);
    QSize buttonSize() const { return m_sizeButton; }
    QSize imageSize() const { return m_sizeImage; }
    // Where the image stands in a button: centred across; along, 3 pixels
    // from the top with text labels, else centred.
    QPoint imageOffset() const { return m_sizeOffset; }
    // The text label of the button at `index` (separators not counted),
    // drawn below its image; an empty text takes the label away.
    void SetButtonText(int index, const QString& text);
    QString GetButtonText(int index) const;
    bool hasTextLabels() const { return !m_buttonText.empty(); }
    // The stock GUI font's face at height 6.
    const gdi::Font& labelFont() const { return *m_labelFont; }

    // The painting, on any device context. Without an offset the image is
    // centred in the button; a label (in the font selected into `dc`) is
    // centred below the image.
    static void DrawButton(gdi::DeviceContext& dc, const win::Rect& rect, const QImage& image,
                           const ButtonState& state, const Colours& colours);
    static void DrawButton(gdi::DeviceContext& dc, const win::Rect& rect, const QImage& image, const ButtonState& state,
                           const Colours& colours, QPoint imageOffset, const QString& label);
    static void DrawEmbossedImage(gdi::DeviceContext& dc, const win::Rect& rect, const Colours& colours);
    static void DrawSeparatorLine(gdi::DeviceContext& dc, const win::Rect& rect, Qt::Orientation orientation,
                                  const Colours& colours);
    static void DrawGripper(gdi::DeviceContext& dc, const win::Rect& window, Qt::Orientation orientation,
                            const Colours& colours);
    static void Draw3dRect(gdi::DeviceContext& dc, const win::Rect& rect, COLORREF topLeft, COLORREF bottomRight);

    // Floating, the bar is a tool window of its own with the window
    // system's title bar, showing its title, and close box, as a floating
    // docking bar is; while it is dragged it goes without.
    bool hasFloatingCaption() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    class Strip;
    friend class Strip;
    void OnMouseMove(int button);
    void OnTimer();
    void OnSysColorChange();
    void OnSetButtonSize(QSize size);
    void OnSetBitmapSize(QSize size);
    void updateImageOffset();
    void requestFloatingCaption();
    void showFloatingCaption();

    int m_nResourceId = 0;
    Colours m_colours;
    int m_nHotButton = -1;
    int m_nTimer = 0;
    QPoint m_sizeOffset;
    QSize m_sizeButton{kButtonWidth, kButtonHeight};
    QSize m_sizeImage{kImageWidth, kImageHeight};
    // The receiver of the custom-draw notifications.
    QPointer<QWidget> m_pParent;
    std::map<int, QString> m_buttonText;
    std::unique_ptr<gdi::Font> m_labelFont;
    Strip* m_strip = nullptr;
    bool m_bCaptionPending = false;
};

} // namespace editor
