#pragma once
// The notifications a control sends its parent window (the platform's
// WM_NOTIFY): a header naming the sender and the code, followed by the
// code's own fields. They are sent, not posted: the parent answers before
// sendNotify returns. A parent that does not handle them answers 0.

#include "platform/gdi/GdiHandles.h"
#include "platform/win/WinTypes.h"

#include <QEvent>

#include <cstdint>

class QWidget;

namespace app {

struct NMHDR {
    QWidget* hwndFrom = nullptr;
    std::uintptr_t idFrom = 0;
    int code = 0;
};

// The common controls' custom-draw notification and its values.
inline constexpr int NM_CUSTOMDRAW = -12;

inline constexpr std::uint32_t CDDS_PREPAINT = 0x00000001;
inline constexpr std::uint32_t CDDS_POSTPAINT = 0x00000002;
inline constexpr std::uint32_t CDDS_ITEM = 0x00010000;
inline constexpr std::uint32_t CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr std::uint32_t CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;

inline constexpr std::intptr_t CDRF_DODEFAULT = 0x00000000;
inline constexpr std::intptr_t CDRF_SKIPDEFAULT = 0x00000004;
inline constexpr std::intptr_t CDRF_NOTIFYPOSTPAINT = 0x00000010;
inline constexpr std::intptr_t CDRF_NOTIFYITEMDRAW = 0x00000020;

inline constexpr std::uint32_t CDIS_DISABLED = 0x0004;
inline constexpr std::uint32_t CDIS_CHECKED = 0x0008;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    std::uint32_t dwDrawStage = 0;
    HDC hdc = nullptr;
    win::Rect rc;
    std::uintptr_t dwItemSpec = 0;
    std::uint32_t uItemState = 0;
    std::intptr_t lItemlParam = 0;
};

// The notification on its way to the parent; the parent's handler sets the
// answer.
class NotifyEvent : public QEvent {
public:
    NotifyEvent(std::uintptr_t wParam, NMHDR& header) : QEvent(type()), m_wParam(wParam), m_header(header) {}
    static QEvent::Type type();

    std::uintptr_t wParam() const { return m_wParam; }
    NMHDR& header() const { return m_header; }
    std::intptr_t result = 0;

private:
    std::uintptr_t m_wParam;
    NMHDR& m_header;
};

// Sends `header` to `parent` with the sender's id as the first parameter and
// returns the answer; 0 without a parent.
std::intptr_t sendNotify(QWidget* parent, NMHDR& header);

} // namespace app
