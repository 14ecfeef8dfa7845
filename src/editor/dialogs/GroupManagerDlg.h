#pragma once
// "Group Mnagaer" (so spelled): the top-level objects of a page, frontmost
// first, grouped and ungrouped without the mouse tools. It changes the page
// directly; the view took an undo snapshot before it opened and repaints and
// refreshes the object list after it closes.

#include <QDialog>

namespace model {
class CGraphicObject;
class CPage;
} // namespace model
class QAbstractButton;

namespace editor {

class CObjectIconListBox;

class CGroupManagerDlg : public QDialog {
public:
    // The view passes no parent.
    explicit CGroupManagerDlg(QWidget* parent = nullptr);
    ~CGroupManagerDlg() override;

    // OnInitDialog, then the modal run through the UI services.
    int DoModal();
    // Binds 1093 to m_btnUngroup, 1080 to m_btnGroup and 1005 to m_list.
    void DoDataExchange();
    bool OnInitDialog();
    // Lists every object of the page without a group, each at the top, as
    // "label [text]"; nothing without a page.
    void Refill();
    // Groups the selected objects (at least two) in page order, with the
    // union of their rectangles.
    void OnGroup();
    // Dissolves the group on the focused line: its members lose their group
    // label and the group object is deleted. Nothing for another object.
    void OnUngroup();

    // The object a list line holds; null for none.
    model::CGraphicObject* ObjectAt(int line) const;

    model::CPage* m_pPage = nullptr;
    CObjectIconListBox* m_list = nullptr;
    QAbstractButton* m_btnGroup = nullptr;
    QAbstractButton* m_btnUngroup = nullptr;

private:
    void createControls();
};

// The Group Manager on the page, modal, without a parent window; what the
// view's Group Manager command runs.
int RunGroupManager(model::CPage& page);

} // namespace editor
