/*
 * Builds a modal dialog from a table of template controls, runs it, and moves values between the
 * controls and a derived class's members. The order of calls matters: adopt comes before
 * createControls, and createControls before anything that looks a control up by id, such as
 * setUpBitmapButton or the handler functions. The link between them is the object name, which
 * createControls sets to the control's id and getDlgItem searches for. During a run, OnOK and
 * OnCancel both end in endDialog, whose result DoModal returns.
 */
#include "platform/framework/Dialog.h"

#include "platform/framework/BitmapButton.h"
#include "platform/framework/BitmapResource.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/SubclassedControl.h"
#include "platform/services/UiServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <cassert>

namespace app {
namespace {

constexpr int kHelpId = 1131;
constexpr int kActionHelpId = 1103;

Qt::Alignment textAlignment(unsigned style)
{
    // CS_RIGHT wins when CS_CENTER is set as well.
    const Qt::Alignment horizontal = (style & CS_RIGHT) ? Qt::AlignRight
                                     : (style & CS_CENTER) ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    return horizontal | Qt::AlignTop;
}

QStringList itemsOf(const char* text)
{
    // Skipping empty parts makes "" an empty list instead of one blank item, and "A\n\nB" two
    // items.
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

Dialog::Dialog(int templateId, const QString& title, int cx, int cy)
    : QDialog(nullptr), m_templateId(templateId), m_units(DialogUnits::dialogFont())
{
    setObjectName(QString::number(templateId));
    setWindowTitle(title);
    // The same font that m_units measured, so captions and the scaled rectangles fit each other.
    setFont(DialogUnits::dialogFont());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(m_units.toPixelsX(cx), m_units.toPixelsY(cy));
}

Dialog::~Dialog() = default;

int Dialog::DoModal()
{
    // The same dialog object can be run again; a result left from an earlier run would end this
    // one before it starts.
    m_endedInInit.reset();
    m_bInitializing = true;
    OnInitDialog();
    m_bInitializing = false;
    if (m_endedInInit)
        return *m_endedInInit;
    QPointer<QWidget> owner = QApplication::activeWindow();
    const bool owned = !parentWidget() && owner && owner != this;
    // The flags are passed along because setParent without them drops the window type, and the
    // dialog would be embedded in the owner instead of floating above it.
    if (owned)
        setParent(owner, windowFlags());
    const int result = ui().runModal(*this);
    // Undoes the temporary ownership. A dialog left as a child would be deleted together with the
    // owner, although the caller holds it.
    if (owned)
        setParent(nullptr, windowFlags());
    return result;
}

bool Dialog::updateData(bool saveAndValidate)
{
    DataExchange dx(*this, saveAndValidate);
    // The exchange stops at the first value that throws; nothing here rolls back those exchanged
    // before it.
    try {
        DoDataExchange(dx);
    } catch (const DataExchangeFailure&) {
        return false;
    }
    return true;
}

void Dialog::endDialog(int result)
{
    // No modal run exists yet that done could end, so the result is kept for DoModal. An
    // endDialog(IDCANCEL) inside OnInitDialog makes DoModal return IDCANCEL without calling
    // runModal.
    if (m_bInitializing)
        m_endedInInit = result;
    // done closes the dialog without calling accept or reject, which are overridden here and would
    // lead back to OnOK or OnCancel.
    done(result);
}

QWidget* Dialog::getDlgItem(int id) const
{
    // Only direct children count, so a widget nested inside a control cannot be taken for a
    // template control with the same number.
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void Dialog::enableItem(int id, bool enable)
{
    // An id without a control is ignored, here and in showItem.
    if (QWidget* w = getDlgItem(id))
        w->setEnabled(enable);
}

void Dialog::showItem(int id, bool show)
{
    if (QWidget* w = getDlgItem(id))
        w->setVisible(show);
}

QButtonGroup* Dialog::radioGroup(int firstId) const
{
    const auto it = m_radioGroups.find(firstId);
    return it == m_radioGroups.end() ? nullptr : it->second;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnInitDialog()
{
    updateData(false);
    return true;
}

void Dialog::OnOK()
{
    if (updateData(true))
        endDialog(IDOK);
}

void Dialog::OnCancel()
{
    // No updateData here, so what the user typed is not copied into the members.
    endDialog(IDCANCEL);
}

void Dialog::onHelp()
{
    messageBox(QStringLiteral("No help is available: the help file is not installed."),
               MB_OK | MB_ICONINFORMATION);
}

void Dialog::adopt(int id, QWidget& widget)
{
    // Only the address is kept, so the widget must still exist when createControls runs. A second
    // call with the same id replaces the first.
    m_adopted[id] = &widget;
}

void Dialog::createControls(std::span<const DialogControl> controls)
{
    QButtonGroup* group = nullptr;
    int groupFirst = kNoId;
    std::vector<QWidget*> boxes;
    for (const DialogControl& control : controls) {
        QWidget* widget = createControl(control);
        widget->setGeometry(m_units.toPixels(control.x, control.y, control.cx, control.cy));
        if (control.id != kNoId)
            widget->setObjectName(QString::number(control.id));
        // Runs after the geometry and the object name are set, so the control's set-up can rely on
        // both.
        if (auto* subclassed = dynamic_cast<SubclassedControl*>(widget))
            subclassed->PreSubclassWindow();
        if (control.style & CS_DISABLED)
            widget->setEnabled(false);
        // Comes after createControl, which shows adopted widgets, so that CS_HIDDEN has the last
        // word.
        if (control.style & CS_HIDDEN)
            widget->hide();
        if (control.kind == ControlKind::GroupBox)
            boxes.push_back(widget);
        if (auto* radio = dynamic_cast<QRadioButton*>(widget)) {
            // A radio button joins the open group unless it carries CS_GROUP. The group is
            // registered under the id of its first button, which is what radioGroup expects.
            if (!group || (control.style & CS_GROUP)) {
                group = new QButtonGroup(this);
                groupFirst = control.id;
                m_radioGroups[groupFirst] = group;
            }
            // The size is taken before the button is added, so the ids count from 0: radio buttons
            // 10, 11 and 12 get 0, 1 and 2, and checkedId() is 1 while button 11 is checked.
            group->addButton(radio, int(group->buttons().size()));
        } else if (control.style & CS_GROUP) {
            // Another kind of control ends the group only if it has CS_GROUP; a plain label
            // between two radio buttons leaves them together.
            group = nullptr;
        }
        if (auto* button = dynamic_cast<QPushButton*>(widget)) {
            // Push buttons in a QDialog are auto-default, so Enter would press whichever has the
            // focus. Switched off, Enter stays with the template's default button.
            button->setAutoDefault(false);
            if (control.kind == ControlKind::DefaultButton)
                button->setDefault(true);
        }
        if (control.id == IDOK || control.id == IDCANCEL || control.id == kHelpId || control.id == kActionHelpId) {
            if (auto* button = dynamic_cast<QAbstractButton*>(widget)) {
                // Copied for the lambda, which runs long after the loop's reference to the table
                // entry has ended.
                const int id = control.id;
                connect(button, &QAbstractButton::clicked, this, [this, id] {
                    if (id == IDOK)
                        OnOK();
                    else if (id == IDCANCEL)
                        OnCancel();
                    else
                        onHelp();
                });
            }
        }
    }
    // Later siblings are stacked above earlier ones, so a box listed after its contents would
    // cover them. Lowering waits until all controls exist.
    for (QWidget* box : boxes)
        box->lower();
}

QWidget* Dialog::createControl(const DialogControl& control)
{
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case ControlKind::Custom: {
        const auto it = m_adopted.find(control.id);
        assert(it != m_adopted.end() && "a custom control needs an adopted widget");
        QWidget* widget = it->second;
        widget->setParent(this);
        if (auto* button = dynamic_cast<QAbstractButton*>(widget))
            button->setText(text);
        // setParent hides a widget, so it has to be shown again explicitly.
        widget->show();
        return widget;
    }
    case ControlKind::Text: {
        auto* label = new QLabel(text, this);
        // Captions such as "<SrcDir>" are text, never markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(textAlignment(control.style));
        label->setWordWrap(!(control.style & CS_NOWRAP));
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text, this);
    case ControlKind::Edit: {
        if (control.style & CS_MULTILINE) {
            auto* editor = new QPlainTextEdit(this);
            editor->setLineWrapMode(QPlainTextEdit::NoWrap);
            editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab moves on to the next control instead of inserting a tab character.
            editor->setTabChangesFocus(true);
            editor->setReadOnly(control.style & CS_READONLY);
            return editor;
        }
        auto* editor = new QLineEdit(this);
        editor->setReadOnly(control.style & CS_READONLY);
        return editor;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton:
        return new QPushButton(text, this);
    case ControlKind::CheckBox:
        return new QCheckBox(text, this);
    case ControlKind::RadioButton:
        return new QRadioButton(text, this);
    case ControlKind::DropList:
    case ControlKind::DropDown: {
        auto* combo = new QComboBox(this);
        combo->setEditable(control.kind == ControlKind::DropDown);
        // Otherwise Enter in the edit field would add the typed text to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        QStringList items = itemsOf(control.text);
        if (control.style & CS_SORTED)
            items.sort(Qt::CaseInsensitive);
        combo->addItems(items);
        // Adding items to an empty combo selects the first one; -1 leaves it without a selection
        // until a value is set or chosen.
        combo->setCurrentIndex(-1);
        return combo;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(this);
        list->addItems(itemsOf(control.text));
        // Sorting stays on, so items added later also fall into place and a row number need not
        // match the order of insertion.
        if (control.style & CS_SORTED)
            list->setSortingEnabled(true);
        return list;
    }
    case ControlKind::Picture: {
        auto* label = new QLabel(this);
        label->setPixmap(maskedPixmap(loadBitmapResource(control.bitmap), BitmapButton::kDefaultMask));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::ImageButton: {
        auto* button = new BitmapButton(this);
        button->setText(text);
        return button;
    }
    case ControlKind::Separator: {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    }
    // Reached only by a value outside the enumeration; createControls uses the result without a
    // null check.
    return new QWidget(this);
}

void Dialog::setUpBitmapButton(int id, int bitmapId, const QString& toolTip)
{
    auto* button = item<BitmapButton>(id);
    assert(button && "no image button with this id");
    button->loadBitmap(bitmapId);
    button->setFlatLook(true);
    button->setToolTipText(toolTip);
    button->enableToolTips(true);
}

void Dialog::OnClicked(int id, std::function<void()> handler)
{
    auto* button = item<QAbstractButton>(id);
    assert(button && "no button with this id");
    // Connections add up: a handler for IDOK runs in addition to the OnOK call that createControls
    // connected. With the dialog as context, the connection ends when the dialog is destroyed.
    connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void Dialog::onSelChange(int id, std::function<void()> handler)
{
    if (auto* combo = item<QComboBox>(id)) {
        // activated is emitted for the user's choice only, also when the same item is picked
        // again, so filling the combo from the members does not call the handler.
        connect(combo, &QComboBox::activated, this, [handler = std::move(handler)](int) { handler(); });
        return;
    }
    auto* list = item<QListWidget>(id);
    assert(list && "no combo or list box with this id");
    connect(list, &QListWidget::currentRowChanged, this, [handler = std::move(handler)](int) { handler(); });
}

void Dialog::onDoubleClick(int id, std::function<void()> handler)
{
    auto* list = item<QListWidget>(id);
    assert(list && "no list box with this id");
    connect(list, &QListWidget::itemDoubleClicked, this,
            [handler = std::move(handler)](QListWidgetItem*) { handler(); });
}

} // namespace app
