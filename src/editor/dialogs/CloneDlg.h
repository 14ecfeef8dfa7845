#pragma once
// "Clone graphic": a clone's label and actions; the label of the object
// whose graphics it shows is displayed, not edited.

#include "editor/dialogs/ActionPropertiesDlg.h"

class CCloneDlg : public CActionPropertiesDlg {
public:
    CCloneDlg();

protected:
    // The text is the source's label.
    void DoDataExchange(app::DataExchange& dx) override;
};
