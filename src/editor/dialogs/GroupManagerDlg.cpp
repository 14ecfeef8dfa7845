/*
 * Shows the ungrouped objects of a page in a list and lets the user group or dissolve them from
 * two image buttons. The constructor builds the controls and then binds them to members by object
 * name; the caller sets m_pPage before DoModal, which fills the list. The lines hold plain
 * pointers to objects that the page owns, so each change to the page is followed by Refill.
 * Changes take effect at once, and closing by either button undoes nothing.
 */
#include "editor/dialogs/GroupManagerDlg.h"

#include "editor/controls/ObjectIconListBox.h"
#include "editor/dialogs/DialogLayout.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/GraphicObject.h"
#include "model/Page.h"
#include "platform/services/UiServices.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <vector>

using namespace model;

namespace editor {

namespace {

constexpr int kWidth = 202;
constexpr int kHeight = 148;
constexpr QSize kButtonImage{24, 22};

// The pictures of bitmaps 183 and 23283: two shapes held in one dotted
// frame, and the same shapes apart, each in its own.
QIcon buttonIcon(bool grouped)
{
    // Both pictures are drawn to fit the 24 by 22 image. A one-pixel outline covers one pixel more
    // than the rectangle's width: the ungrouped disc's frame is 10 wide from x = 13 and so reaches
    // x = 23, the last column.
    QPixmap picture(kButtonImage);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor frame(0, 0, 128);
    const QRect square = grouped ? QRect(4, 5, 9, 9) : QRect(2, 3, 8, 8);
    const QRect disc = grouped ? QRect(10, 9, 9, 9) : QRect(14, 11, 8, 8);
    painter.setPen(QColor(32, 32, 32));
    painter.setBrush(QColor(70, 130, 200));
    painter.drawRect(square);
    painter.setBrush(QColor(235, 150, 40));
    painter.drawEllipse(disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(frame, 1, Qt::DotLine));
    if (grouped) {
        painter.drawRect(QRect(1, 2, 21, 18));
    } else {
        painter.drawRect(square.adjusted(-1, -1, 1, 1));
        painter.drawRect(disc.adjusted(-1, -1, 1, 1));
    }
    return QIcon(picture);
}

QAbstractButton* makeImageButton(QWidget& parent, int id, bool grouped, const char* toolTip)
{
    auto* button = new QToolButton(&parent);
    button->setObjectName(QString::number(id));
    button->setIcon(buttonIcon(grouped));
    button->setIconSize(kButtonImage);
    button->setAutoRaise(true);
    button->setToolTip(QString::fromLatin1(toolTip));
    // Three pixels of margin on each side of the image give a button of 30 by 28 pixels.
    button->resize(kButtonImage + QSize(6, 6));
    return button;
}

} // namespace

CGroupManagerDlg::CGroupManagerDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_GROUP_MANAGER));
    setWindowTitle(QStringLiteral("Group Mnagaer"));
    createControls();
    // The binding searches the child widgets by name, so it can only succeed once createControls
    // has made them.
    DoDataExchange();
}

CGroupManagerDlg::~CGroupManagerDlg() = default;

void CGroupManagerDlg::createControls()
{
    const editor::DialogLayout layout(*this);
    layout.resizeClient(kWidth, kHeight);
    auto* caption = new QLabel(QStringLiteral("Objects:"), this);
    layout.place(*caption, 7, 5, 100, 9);

    auto* list = new CObjectIconListBox(this);
    list->setObjectName(QString::number(IDC_GROUP_MANAGER_LIST));
    // Only top-level objects, some of them members a moment ago: no line
    // is indented.
    list->SetIndented(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout.place(*list, 7, 16, 150, 125);

    // Sized to their images; only their places come from the template.
    const QRect column = layout.toPixels(163, 16, 32, 0);
    QAbstractButton* group = makeImageButton(*this, IDC_GROUP_MANAGER_GROUP, true, "Group selected objects");
    group->move(column.topLeft());
    QAbstractButton* ungroup =
        makeImageButton(*this, IDC_GROUP_MANAGER_UNGROUP, false, "Ungroup selected group");
    // The offset is in pixels, not dialog units: the group button is 28 high, so this one starts
    // 28 + 4 = 32 pixels below the top of the column.
    ungroup->move(column.left(), column.top() + group->height() + 4);
    connect(group, &QAbstractButton::clicked, this, [this] { OnGroup(); });
    connect(ungroup, &QAbstractButton::clicked, this, [this] { OnUngroup(); });

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QString::number(app::IDOK));
    close->setDefault(true);
    layout.place(*close, 163, 127, 32, 14);
    connect(close, &QPushButton::clicked, this, [this] { done(app::IDOK); });
    // The framework's Cancel, never shown, under Close; Escape reaches it.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(app::IDCANCEL));
    layout.place(*cancel, 163, 127, 32, 14);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, [this] { done(app::IDCANCEL); });
}

void CGroupManagerDlg::DoDataExchange()
{
    m_btnUngroup = findChild<QAbstractButton*>(QString::number(IDC_GROUP_MANAGER_UNGROUP));
    m_btnGroup = findChild<QAbstractButton*>(QString::number(IDC_GROUP_MANAGER_GROUP));
    m_list = dynamic_cast<CObjectIconListBox*>(findChild<QWidget*>(QString::number(IDC_GROUP_MANAGER_LIST)));
}

// The page has to be set by now, since Refill returns without touching the list when m_pPage is
// null.
int CGroupManagerDlg::DoModal()
{
    OnInitDialog();
    return app::ui().runModal(*this);
}

bool CGroupManagerDlg::OnInitDialog()
{
    Refill();
    return true;
}

CGraphicObject* CGroupManagerDlg::ObjectAt(int line) const
{
    return m_list->ObjectAt(line);
}

void CGroupManagerDlg::Refill()
{
    if (!m_pPage)
        return;
    m_list->clear();
    for (const auto& object : m_pPage->m_pObjects) {
        if (object->m_strGroup.empty())
            m_list->InsertLine(0, object.get(), CObjectIconListBox::LabelWithText(*object));
    }
}

void CGroupManagerDlg::OnGroup()
{
    if (!m_pPage)
        return;
    // The lines are gathered by a scan from the top, so they are in ascending order however the
    // user clicked them.
    std::vector<int> lines;
    for (int line = 0; line < m_list->count(); ++line) {
        if (m_list->item(line)->isSelected())
            lines.push_back(line);
    }
    if (lines.size() <= 1) {
        app::messageBox(std::string("You need to select at least 2 objects..."));
        return;
    }
    // Lines run front to back; each taken object goes to the head, so the
    // members end up in page order, hindmost first.
    std::vector<CGraphicObject*> members;
    // With C, B, A listed and C and A selected, the lines are 0 and 2: C is inserted first, then A
    // in front of it, which gives A, C as on the page.
    for (const int line : lines) {
        if (CGraphicObject* object = ObjectAt(line))
            members.insert(members.begin(), object);
    }
    // Labels are unique on a page, so the members' bounds as the page finds
    // them are the union of the selected objects' rectangles.
    CGraphicObject* group = m_pPage->CreateGroup(&members, {});
    // CreateGroup may give no group, in which case there is no rectangle to set. The bounds are
    // asked for afterwards because GetGroupRect works from the finished group.
    if (group)
        group->m_rect = m_pPage->GetGroupRect(group);
    // The lines still show the objects as they were before grouping, so the list is built anew
    // from the page.
    Refill();
}

void CGroupManagerDlg::OnUngroup()
{
    if (!m_pPage || m_list->count() == 0)
        return;
    // The focused line counts here, not the selection: with several lines selected, only the
    // current one is dissolved.
    CGraphicObject* group = ObjectAt(m_list->currentRow());
    if (!group || group->m_nKind != KIND_GROUP)
        return;
    // The members are released while the group object still exists. Erasing its entry from
    // m_pObjects comes second, because that ends the page's ownership and the group pointer must
    // not be used afterwards.
    m_pPage->Ungroup(group);
    if (const auto at = m_pPage->FindObjectPosition(group))
        m_pPage->m_pObjects.erase(m_pPage->m_pObjects.begin() + std::ptrdiff_t(*at));
    // The list still holds the pointer to the erased group until this rebuild, so it has to follow
    // before any line is used again.
    Refill();
}

// The dialog keeps only the address of the page, which has to outlive the modal run; it does,
// because the call returns only after the dialog has closed.
int RunGroupManager(CPage& page)
{
    CGroupManagerDlg dialog;
    dialog.m_pPage = &page;
    return dialog.DoModal();
}

} // namespace editor
