#pragma once
// "HotSpot": an invisible clickable area's label and actions.

#include "editor/dialogs/ActionPropertiesDlg.h"

class CHotSpotDlg : public CActionPropertiesDlg {
public:
    CHotSpotDlg();
};
