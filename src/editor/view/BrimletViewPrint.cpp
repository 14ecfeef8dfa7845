// Printing the current page: the page fills the printable width and keeps
// its aspect ratio, with its frame, shadow and size caption.

#include "editor/view/BrimletView.h"

#include "model/BrimletDoc.h"
#include "platform/framework/Printing.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/services/UiServices.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <string>

using namespace model;

namespace editor {

namespace {

// The page picture is made at no more than this resolution, so a printer
// of any resolution costs a bounded amount of memory; the printer scales it.
constexpr int kMaxPrintDpi = 300;

// The frame stands one pixel left of and above the page, the shadow ends
// five pixels right of it: the sheet holds them with the page.
constexpr int kFrameBefore = 1;
constexpr int kShadowAfter = 5;

} // namespace

void CBrimletView::PrintPage(gdi::DeviceContext* dc)
{
    const int hres = dc->deviceCaps(gdi::HORZRES);
    const int vres = dc->deviceCaps(gdi::VERTRES);
    const int w = m_pDocument->m_nWidth;
    const int h = m_pDocument->m_nHeight;
    dc->setMapMode(gdi::MM_ANISOTROPIC);
    // A page without width has no scale to print at.
    if (hres != 0 && vres != 0 && w > 0) {
        const int across = w + kFrameBefore + kShadowAfter;
        dc->setWindowOrg(-kFrameBefore, -kFrameBefore);
        dc->setWindowExt(across, int(vres / (double(hres) / across)));
        dc->setViewportExt(hres, vres);
    }
    dc->fillSolidRect({-kFrameBefore, -kFrameBefore, hres, vres}, RGB(255, 255, 255));

    CPageManager& pm = m_pDocument->m_pageManager;
    pm.m_nPageWidth = w;
    pm.m_nPageHeight = h;
    auto pen = gdi::Pen::create(gdi::PS_SOLID, 1, RGB(0, 0, 0));
    if (!pen)
        return;
    pm.Draw(dc, 1, 1);

    gdi::Pen* oldPen = dc->selectPen(pen.get());
    DrawFrameAndShadow(*dc, w, h);

    const int bkMode = dc->setBkMode(gdi::TRANSPARENT);
    const unsigned align = dc->setTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
    const COLORREF text = dc->setTextColor(RGB(192, 192, 192));
    dc->textOut(21, h + 6, std::to_string(w) + "x" + std::to_string(h));
    dc->setTextColor(text);
    dc->setTextAlign(align);
    dc->setBkMode(bkMode);
    dc->selectPen(oldPen);
    DrawShapeOutline(*dc);
}

bool CBrimletView::PrintTo(QPagedPaintDevice& printer)
{
    const int resolution = printer.logicalDpiX();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool printed = PrintSheet(painter, printer.pageLayout().paintRectPixels(resolution).size(), resolution);
    return painter.end() && printed;
}

bool CBrimletView::PrintSheet(QPainter& painter, const QSize& sheet, int resolution)
{
    if (resolution <= 0)
        return false;
    const int dpi = std::min(resolution, kMaxPrintDpi);
    const auto scaled = [&](int pixels) { return int(std::int64_t(pixels) * dpi / resolution); };
    auto dc = gdi::DeviceContext::createPrinter(scaled(sheet.width()), scaled(sheet.height()), dpi);
    if (!dc)
        return false;
    OnDraw(dc.get());
    // Whatever shows the sheet at another size (the printer above the
    // picture's resolution, a preview's zoom) blends its pixels: one-pixel
    // lines stay whole instead of losing the rows and columns it skips.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), sheet), dc->image());
    return true;
}

void CBrimletView::OnPrint()
{
    const std::unique_ptr<QPagedPaintDevice> printer = app::newPrinter();
    if (!printer)
        return;
    const std::unique_ptr<QDialog> dialog = app::newPrintDialog(*printer, this);
    if (dialog && app::ui().runModal(*dialog) == QDialog::Accepted)
        PrintTo(*printer);
}

void CBrimletView::OnPrintDirect()
{
    if (const std::unique_ptr<QPagedPaintDevice> printer = app::newPrinter())
        PrintTo(*printer);
}

void CBrimletView::OnPrintPreview()
{
    if (const std::unique_ptr<QDialog> dialog = app::newPrintPreviewDialog(
            this, [this](QPagedPaintDevice& printer) { return PrintTo(printer); }))
        app::ui().runModal(*dialog);
}

} // namespace editor
