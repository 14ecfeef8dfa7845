#pragma once
// The framework's modal dialog. A derived dialog builds its controls from a
// template (DialogTemplate.h) whose control ids become the controls' object
// names, keeps copies of the values it edits in members, and moves them
// between members and controls in DoDataExchange, in both directions:
//
//   DoModal        OnInitDialog (updateData(false): members into controls),
//                  then the modal run through the UI services
//   OK (id 1)      OnOK: updateData(true) (controls into members); a value
//                  that cannot be read keeps the dialog open with its message
//   Cancel (id 2)  OnCancel: closes; Escape and the close box do the same
//
// The dialog's object name is its template number, so the UI recorder of the
// tests reports which dialog ran.

#include "platform/framework/DialogTemplate.h"
#include "platform/framework/DialogUnits.h"

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <span>

class QButtonGroup;

namespace app {

class DataExchange;

class Dialog : public QDialog {
public:
    // `cx` x `cy` is the client size in dialog units.
    Dialog(int templateId, const QString& title, int cx, int cy);
    ~Dialog() override;

    // OnInitDialog, then the modal run; IDOK, IDCANCEL or what the run
    // answered. The dialog is owned by the active window while it runs.
    // A dialog that ends itself in OnInitDialog is not run: its result is
    // the answer.
    int DoModal();
    // False when a value could not be exchanged; its message has been shown
    // and the values after it were left as they were.
    bool updateData(bool saveAndValidate = true);
    void endDialog(int result);

    int templateId() const { return m_templateId; }
    // The control with that id; null when the template has none.
    QWidget* getDlgItem(int id) const;
    template <class T>
    T* item(int id) const
    {
        return dynamic_cast<T*>(getDlgItem(id));
    }
    void enableItem(int id, bool enable);
    void showItem(int id, bool show);
    // The radio buttons of the group that starts with `firstId`; null when
    // the template has no such group.
    QButtonGroup* radioGroup(int firstId) const;
    const DialogUnits& units() const { return m_units; }

    // Prepares a template's image button: the picture of a bitmap resource
    // (the button resized to it, RGB(255, 0, 255) transparent), flat look,
    // the tool tip, tool tips on.
    void setUpBitmapButton(int id, int bitmapId, const QString& toolTip);

    // The OK and Cancel handlers; also reached by Enter, Escape and the
    // close box.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    virtual void DoDataExchange(DataExchange& dx);
    // Members into controls; true lets the framework give the first control
    // the focus.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The framework's context help; the help file is not installed with the
    // program, so the user is told so.
    virtual void onHelp();

    // Builds the template's controls, in order, as children of the dialog.
    // Group boxes stay behind the controls they frame. Buttons with the ids
    // IDOK, IDCANCEL and 1131 or 1103 (help) call OnOK, OnCancel and
    // onHelp.
    void createControls(std::span<const DialogControl> controls);
    // Makes `widget` the control `id` of the template that createControls
    // builds next, in place of a control of the kind the template names.
    // The widget becomes a child of the dialog; a SubclassedControl then
    // finishes its set-up.
    void adopt(int id, QWidget& widget);

    // Handlers: a button clicked, a combo or list selection changed by the
    // user, a list item double-clicked.
    void OnClicked(int id, std::function<void()> handler);
    void onSelChange(int id, std::function<void()> handler);
    void onDoubleClick(int id, std::function<void()> handler);

private:
    QWidget* createControl(const DialogControl& control);

    int m_templateId;
    DialogUnits m_units;
    bool m_bInitializing = false;
    std::optional<int> m_endedInInit;
    std::map<int, QWidget*> m_adopted;
    std::map<int, QButtonGroup*> m_radioGroups;
};

} // namespace app
