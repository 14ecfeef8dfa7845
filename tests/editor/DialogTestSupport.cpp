/*
 * Lets a test script the editor's modal dialogs and work their controls by number. A test first
 * queues a step for each dialog it expects, then triggers the code that opens them; the hook set
 * by the fixture takes the steps in order and runs each on its dialog. The free functions find a
 * control by its id and read or change it through the widget class behind it. Two more helpers
 * build an object on a page and return its stored bytes.
 */
#include "editor/DialogTestSupport.h"

#include "core/Archive.h"
#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/EditorDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace model;

using editor::CColourPicker;
using editor::installEditorDialogs;
using editor::removeEditorDialogs;

namespace dialogtest {

Fixture::Fixture()
{
    installEditorDialogs();
    ui().onModal = [this](QDialog& dialog) {
        if (m_steps.empty()) {
            ADD_FAILURE() << "an unexpected dialog " << dialog.objectName().toStdString();
            return;
        }
        // The step is taken off the queue before it runs. Its action may open another dialog,
        // which enters this hook again and must find the next step at the front.
        auto [name, act] = std::move(m_steps.front());
        m_steps.pop_front();
        EXPECT_EQ(dialog.objectName(), name);
        // With the wrong dialog up the action is skipped, since its control ids belong to another
        // dialog. The step is used up all the same.
        if (dialog.objectName() == name)
            act(dialog);
    };
}

Fixture::~Fixture()
{
    removeEditorDialogs();
}

// Steps run in the order they were queued, so a dialog opened from within another one is queued
// after its opener.
void Fixture::expect(const QString& dialog, Act act)
{
    m_steps.emplace_back(dialog, std::move(act));
}

// Looks only at direct children, so a widget nested deeper with the same name is not picked up.
QWidget* control(QDialog& d, int id)
{
    QWidget* w = d.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
    EXPECT_NE(w, nullptr) << "no control " << id << " in " << d.objectName().toStdString();
    return w;
}

QString text(QDialog& d, int id)
{
    QWidget* w = control(d, id);
    if (auto* line = dynamic_cast<QLineEdit*>(w))
        return line->text();
    if (auto* plain = dynamic_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* combo = dynamic_cast<QComboBox*>(w))
        return combo->currentText();
    // Labels and buttons offer their caption through the text property. A widget without that
    // property gives an empty string.
    return w->property("text").toString();
}

void setText(QDialog& d, int id, const QString& text)
{
    QWidget* w = control(d, id);
    if (auto* line = dynamic_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* plain = dynamic_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* combo = dynamic_cast<QComboBox*>(w))
        combo->setEditText(text);
}

bool checked(QDialog& d, int id)
{
    return dynamic_cast<QAbstractButton*>(control(d, id))->isChecked();
}

// Goes through a real click, so the dialog reacts as it would to a user. If the state is already
// right, nothing is clicked and no handler runs.
void setChecked(QDialog& d, int id, bool on)
{
    if (checked(d, id) != on)
        click(d, id);
}

void click(QDialog& d, int id)
{
    auto* button = dynamic_cast<QAbstractButton*>(control(d, id));
    ASSERT_NE(button, nullptr);
    // Qt ignores click() on a disabled button, so without this check the test would fail later and
    // less clearly.
    EXPECT_TRUE(button->isEnabled()) << "control " << id << " is disabled";
    button->click();
}

void choose(QDialog& d, int id, int index)
{
    auto* combo = dynamic_cast<QComboBox*>(control(d, id));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    // Setting the index in code does not emit activated, which Qt keeps for a user's choice. It is
    // sent by hand so that handlers connected to it run, even if the index is unchanged.
    emit combo->activated(index);
}

// Gives -1 when nothing is selected.
int chosen(QDialog& d, int id)
{
    return dynamic_cast<QComboBox*>(control(d, id))->currentIndex();
}

void setColour(QDialog& d, int id, COLORREF colour)
{
    dynamic_cast<CColourPicker*>(control(d, id))->SetColour(colour);
}

COLORREF colourOf(QDialog& d, int id)
{
    return dynamic_cast<CColourPicker*>(control(d, id))->GetColour();
}

bool enabled(QDialog& d, int id)
{
    return control(d, id)->isEnabled();
}

void ok(QDialog& d)
{
    click(d, app::IDOK);
}

void cancel(QDialog& d)
{
    click(d, app::IDCANCEL);
}

CGraphicObject& addObject(CPage& page, std::int32_t kind, const std::string& label)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = kind;
    object->m_strLabel = label;
    object->m_rect = {10, 20, 110, 70};
    page.m_pObjects.push_back(std::move(object));
    // The page now owns the object. The reference stays good when more objects are added, because
    // the list stores pointers.
    return *page.m_pObjects.back();
}

// Returns what the object would write to a project file, so two states can be compared byte by
// byte without naming their fields.
QByteArray recordOf(CGraphicObject& object)
{
    return core::storedBytes([&object](core::Archive& ar) { object.Serialize(ar); });
}

} // namespace dialogtest
