#pragma once
// "Insert Metafile Object": the chooser over the clip-art library
// (clipart.kvj in the program's Objects folder) that Insert Bubble opens.
// The list shows the file's objects in reverse order, each drawn in its
// line; the chosen one is copied out on OK with the rectangle it had in the
// file. The listed objects belong to the dialog until OK or Cancel.

#include <QDialog>

#include <memory>
#include <vector>

namespace model {
class CGraphicObject;
}

namespace editor {

class CObjectListBox;

class CInsertMetafileObjectDlg : public QDialog {
public:
    // The view passes no parent.
    explicit CInsertMetafileObjectDlg(QWidget* parent = nullptr);
    ~CInsertMetafileObjectDlg() override;

    // OnInitDialog, then the modal run through the UI services.
    int DoModal();
    // Binds the list control (1005) to m_list.
    void DoDataExchange();
    // Fills the list from the library; a file that cannot be opened is
    // reported and leaves the list empty.
    bool OnInitDialog();
    void OnOK();
    void OnCancel();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    // The object taken on OK; null before, after Cancel, and after OK on an
    // empty list.
    const model::CGraphicObject* ChosenObject() const { return m_object.get(); }

    CObjectListBox* m_list = nullptr;

private:
    void createControls();
    void releaseListObjects();

    std::vector<std::unique_ptr<model::CGraphicObject>> m_listObjects;
    std::unique_ptr<model::CGraphicObject> m_object;
};

} // namespace editor
