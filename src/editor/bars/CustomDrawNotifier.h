#pragma once
// The custom-draw notifications a toolbar sends its parent around its own
// painting, as newer common-control toolbars send them themselves: before
// the paint, before and after each button the parent asked to hear of, and
// after the paint when asked. The parent's answers decide which follow and
// whether a button's default painting is skipped.

#include "platform/framework/FrameWndNotify.h"

#include <QPointer>
#include <QWidget>

namespace editor {

class CCustomDrawNotifier {
public:
    // Notifications from `toolBar` (window id `id`) to `parent`; none when
    // the parent is gone.
    CCustomDrawNotifier(QWidget& toolBar, std::uintptr_t id, QWidget* parent, HDC dc);

    void PrePaint();
    // False when the parent asks to skip the button's default painting.
    bool ItemPrePaint(const win::Rect& rect, int commandId, std::uint32_t itemState);
    void ItemPostPaint();
    void PostPaint();

private:
    std::intptr_t Notify(std::uint32_t stage);

    app::NMCUSTOMDRAW m_nmcd;
    std::intptr_t m_prePaintAnswer = 0;
    std::intptr_t m_itemAnswer = 0;
    QWidget& m_toolBar;
    QPointer<QWidget> m_parent;
};

} // namespace editor
