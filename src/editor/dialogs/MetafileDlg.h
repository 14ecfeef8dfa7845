#pragma once
// "Metafile": a metafile object's label and flip. Its Hide hides the object
// in the editor only; the page shows it again when it is entered.

#include "editor/dialogs/ObjectPropertiesDlg.h"

namespace editor {

class CMetafileDlg : public ObjectPropertiesDlg {
public:
    CMetafileDlg();

protected:
    // The variant is the flip: 0 none, 1 vertical, 2 horizontal, 3 both.
    void DoDataExchange(app::DataExchange& dx) override;
};

} // namespace editor
