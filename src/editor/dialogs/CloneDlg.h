#pragma once
// "Clone graphic": a clone's label and actions; the label of the object
// whose graphics it shows is displayed, not edited.

#include "editor/dialogs/ActionPropertiesDlg.h"

namespace editor {

class CCloneDlg : public ActionPropertiesDlg {
public:
    CCloneDlg();

protected:
    // The text is the source's label.
    void DoDataExchange(app::DataExchange& dx) override;
};

} // namespace editor
