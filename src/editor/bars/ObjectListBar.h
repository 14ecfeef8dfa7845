#pragma once
// The "Objects" bar: the objects of the current page, front to back, with
// expandable groups, and a strip at the bottom that shows or hides a
// preview of the selection. Clicks act on the view that last bound the bar.
//
// The main frame makes it with Create(frame, kDefaultSize, kBarId) and docks
// it. The bar borrows the view and the page; the frame hands them over when
// the view gets the focus or changes, and takes them back when it goes.

#include "editor/bars/ListBarHost.h"
#include "editor/controls/ResizableBar.h"
#include "editor/resources/ResourceIds.h"

#include <cstdint>
#include <vector>

namespace model {
class CGraphicObject;
class CPage;
} // namespace model
class QPushButton;

namespace editor {

class CImagePreview;
class CObjectIconListBox;

class CObjectListBar : public CResizableBar {
public:
    static constexpr unsigned kBarId = editor::IDW_OBJECT_LIST_BAR;
    static constexpr QSize kDefaultSize{150, 250};
    // Height of the bottom strip that toggles the preview, and of the
    // preview itself.
    static constexpr int kStripHeight = 20;
    static constexpr int kPreviewHeight = 125;

    explicit CObjectListBar(QWidget* parent = nullptr);
    ~CObjectListBar() override;

    void SetView(editor::ListBarHost* view) { m_pView = view; }
    void SetPage(model::CPage* page) { m_pPage = page; }
    editor::ListBarHost* View() const { return m_pView; }
    model::CPage* Page() const { return m_pPage; }
    void Refill();
    // 1 when a line holds the object and is now selected.
    int SelectObject(model::CGraphicObject* object);
    // The object's line is selected; no line for none, or for an object
    // without a line.
    void ShowSelected(model::CGraphicObject* object);

    bool IsPreviewShown() const { return m_bPreviewShown; }
    void TogglePreview();
    // The selection's picture (an RgbBuffer, not copied: it must stay until
    // the next call); null shows nothing.
    void SetPreviewImage(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height);
    QWidget* Preview() const;

    // Null until the bar is created, or when the list could not be made.
    CObjectIconListBox* List() const { return m_pList; }

protected:
    int OnCreate() override;
    void OnSize(int cx, int cy) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonDblClk(const QPoint& point) override;
    bool PreTranslateMessage(QObject* receiver, QEvent* event) override;

private:
    bool InStrip(const QPoint& point) const;
    void AddObjectLine(model::CGraphicObject* object, std::vector<model::CGraphicObject*>& lines);
    void LayoutChildren();
    // The object of a line when it is still on the bar's page.
    model::CGraphicObject* LiveObject(int line) const;
    void OnLineDoubleClick(bool left);
    void OnLinePressed(int line);

    model::CPage* m_pPage = nullptr;
    editor::ListBarHost* m_pView = nullptr;
    bool m_bPreviewShown = false;
    CObjectIconListBox* m_pList = nullptr;
    CImagePreview* m_preview = nullptr;
    QPushButton* m_stripButton = nullptr;
};

} // namespace editor
