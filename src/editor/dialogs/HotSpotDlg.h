#pragma once
// "HotSpot": an invisible clickable area's label and actions.

#include "editor/dialogs/ActionPropertiesDlg.h"

namespace editor {

class CHotSpotDlg : public ActionPropertiesDlg {
public:
    CHotSpotDlg();
};

} // namespace editor
