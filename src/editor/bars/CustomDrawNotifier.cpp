/*
 * Fills one notification record and sends it to the parent at each stage of a toolbar's paint.
 * PrePaint must come first, because its answer decides whether buttons and the end of the paint
 * are announced; each ItemPrePaint answer then governs the ItemPostPaint that follows it.
 */
#include "editor/bars/CustomDrawNotifier.h"

namespace editor {

CCustomDrawNotifier::CCustomDrawNotifier(QWidget& toolBar, std::uintptr_t id, QWidget* parent, HDC dc)
    : m_toolBar(toolBar), m_parent(parent)
{
    m_nmcd.hdr.hwndFrom = &m_toolBar;
    m_nmcd.hdr.idFrom = id;
    m_nmcd.hdr.code = app::NM_CUSTOMDRAW;
    m_nmcd.hdc = dc;
}

std::intptr_t CCustomDrawNotifier::Notify(std::uint32_t stage)
{
    m_nmcd.dwDrawStage = stage;
    return app::sendNotify(m_parent, m_nmcd.hdr);
}

void CCustomDrawNotifier::PrePaint()
{
    m_nmcd.rc = {};
    m_nmcd.dwItemSpec = 0;
    m_nmcd.uItemState = 0;
    m_prePaintAnswer = Notify(app::CDDS_PREPAINT);
}

bool CCustomDrawNotifier::ItemPrePaint(const win::Rect& rect, int commandId, std::uint32_t itemState)
{
    // Cleared first, so that a button the parent did not ask about cannot inherit the previous
    // button's answer and send a post-paint.
    m_itemAnswer = 0;
    if (!(m_prePaintAnswer & app::CDRF_NOTIFYITEMDRAW))
        return true;
    m_nmcd.rc = rect;
    m_nmcd.dwItemSpec = std::uintptr_t(commandId);
    m_nmcd.uItemState = itemState;
    m_itemAnswer = Notify(app::CDDS_ITEMPREPAINT);
    return !(m_itemAnswer & app::CDRF_SKIPDEFAULT);
}

void CCustomDrawNotifier::ItemPostPaint()
{
    if (m_itemAnswer & app::CDRF_NOTIFYPOSTPAINT)
        Notify(app::CDDS_ITEMPOSTPAINT);
}

void CCustomDrawNotifier::PostPaint()
{
    if (m_prePaintAnswer & app::CDRF_NOTIFYPOSTPAINT) {
        // The record still holds the last button's data, which must not go out with a notification
        // about the whole bar.
        m_nmcd.rc = {};
        m_nmcd.dwItemSpec = 0;
        m_nmcd.uItemState = 0;
        Notify(app::CDDS_POSTPAINT);
    }
}

} // namespace editor
