/*
 * Offers the objects of a library file in a list and keeps a private copy of the one chosen.
 * DoModal fills the list before showing the dialog: m_listObjects owns the objects, while the list
 * lines hold plain pointers to them. OK and Cancel both end by clearing those pointers, deleting
 * the objects and closing; OK first copies the chosen object into m_object, which outlives the
 * list and is read through ChosenObject.
 */
#include "editor/dialogs/InsertMetafileObjectDlg.h"

#include "editor/controls/ObjectListBox.h"
#include "editor/dialogs/DialogLayout.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/ShippedLibraries.h"
#include "model/GraphicObject.h"
#include "model/ObjectLibrary.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"
#include "platform/win/WinPath.h"

#include <QPushButton>

using namespace model;

namespace editor {

namespace {

constexpr int kWidth = 167;
constexpr int kHeight = 185;

} // namespace

CInsertMetafileObjectDlg::CInsertMetafileObjectDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_INSERT_METAFILE_OBJECT));
    setWindowTitle(QStringLiteral("Insert Metafile Object"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    createControls();
    // Binding looks the list up by its object name, so it has to come after createControls.
    DoDataExchange();
}

CInsertMetafileObjectDlg::~CInsertMetafileObjectDlg() = default;

void CInsertMetafileObjectDlg::createControls()
{
    const editor::DialogLayout layout(*this);
    layout.resizeClient(kWidth, kHeight);
    auto* list = new CObjectListBox(this);
    list->setObjectName(QString::number(IDC_OBJECT_CHOOSER_LIST));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setFrameShape(QFrame::StyledPanel);
    layout.place(*list, 7, 7, 153, 148);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(app::IDOK));
    ok->setDefault(true);
    layout.place(*ok, 53, 162, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(app::IDCANCEL));
    layout.place(*cancel, 110, 162, 50, 14);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CInsertMetafileObjectDlg::DoDataExchange()
{
    m_list = findChild<CObjectListBox*>(QString::number(IDC_OBJECT_CHOOSER_LIST));
}

int CInsertMetafileObjectDlg::DoModal()
{
    OnInitDialog();
    return app::ui().runModal(*this);
}

bool CInsertMetafileObjectDlg::OnInitDialog()
{
    const std::string path = editor::ShippedLibraryPath(editor::kClipArtLibrary);
    const LibraryFileResult result =
        ObjectLibrary::readFile(win::nativePath(path), [this](std::unique_ptr<CGraphicObject> object) {
            // Drawing a line moves the object into it: the file's rectangle
            // is parked in the saved-rectangle fields until OK.
            object->m_rcSaved = object->m_rect;
            m_list->InsertString(0, win::toUnicode(object->m_strLabel));
            m_list->SetItemDataPtr(0, object.get());
            // The line got its pointer before this move, which is fine because moving a unique_ptr
            // leaves the object at the same address, even when the vector grows.
            m_listObjects.push_back(std::move(object));
        });
    // Only a file that cannot be opened is reported. With any other result the list keeps the
    // objects delivered so far.
    if (result == LibraryFileResult::CannotOpen)
        app::messageBox("Cannot open " + path);
    return true;
}

void CInsertMetafileObjectDlg::releaseListObjects()
{
    // The lines draw through these pointers, so they are set to null before the objects are
    // deleted; a repaint in between would otherwise reach a destroyed object.
    for (int i = 0; i < m_list->GetCount(); ++i)
        m_list->SetItemDataPtr(i, nullptr);
    m_listObjects.clear();
}

void CInsertMetafileObjectDlg::OnOK()
{
    const int selected = m_list->GetCurSel();
    // An empty chooser has nothing to give: the dialog closes without an
    // object and the view inserts nothing.
    if (const CGraphicObject* item = m_list->GetItemDataPtr(selected < 0 ? 0 : selected)) {
        m_object = std::make_unique<CGraphicObject>();
        m_object->CopyFrom(*item);
        // Drawing may have changed m_rect since loading, so the copy takes back the rectangle
        // parked when the file was read. This has to happen before releaseListObjects deletes the
        // source.
        m_object->m_rect = m_object->m_rcSaved;
    }
    releaseListObjects();
    // done() closes the dialog directly. Calling accept() here would come back to OnOK, because
    // the override forwards to it.
    done(app::IDOK);
}

void CInsertMetafileObjectDlg::OnCancel()
{
    // m_object is not touched, so ChosenObject stays null. Escape and the close box arrive here as
    // well, through reject().
    releaseListObjects();
    done(app::IDCANCEL);
}

} // namespace editor
