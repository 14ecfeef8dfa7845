#pragma once
// Driving the editor's dialogs in tests: the recorder runs no dialog, so a
// script says, dialog by dialog (by object name), what the user does in
// each modal run; controls are reached by their ids.

#include "TestSupport.h"

#include "model/Page.h"
#include "platform/services/UiServices.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace dialogtest {

using Act = std::function<void(QDialog&)>;

// Installs the editor's dialogs and a fresh recorder for one test, and
// takes them away afterwards.
class Fixture {
public:
    Fixture();
    ~Fixture();

    app::RecordingUi& ui() { return m_scope.ui(); }
    // What the user does in the next modal run, which must be the dialog of
    // that name (a template number, or "FontDialog").
    void expect(const QString& dialog, Act act);
    // True when every expected run took place.
    bool allRan() const { return m_steps.empty(); }

private:
    kvtest::UiRecorderScope m_scope;
    std::deque<std::pair<QString, Act>> m_steps;
};

QWidget* control(QDialog& d, int id);
QString text(QDialog& d, int id);
void setText(QDialog& d, int id, const QString& text);
bool checked(QDialog& d, int id);
void setChecked(QDialog& d, int id, bool on);
// Clicks a button (a check box toggles, a radio button is checked).
void click(QDialog& d, int id);
// A selection the user makes in a combo box (its handler runs).
void choose(QDialog& d, int id, int index);
int chosen(QDialog& d, int id);
void setColour(QDialog& d, int id, COLORREF colour);
COLORREF colourOf(QDialog& d, int id);
bool enabled(QDialog& d, int id);
void ok(QDialog& d);
void cancel(QDialog& d);

// An object of the kind appended to the page, with the label.
model::CGraphicObject& addObject(model::CPage& page, std::int32_t kind, const std::string& label);
// The object's stored record, to tell whether anything stored changed.
QByteArray recordOf(model::CGraphicObject& object);

} // namespace dialogtest
