#pragma once
// "Clone graphic": a clone's label and actions; the label of the object
// whose graphics it shows is displayed, not edited.

#include "editor/dialogs/ActionPropertiesDlg.h"

class CCloneDlg : public CActionPropertiesDlg {
public:
    CCloneDlg();

    void Load(const ObjectProperties& values) override;
    void Store(ObjectProperties& values) const override;

    std::string m_strSource;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
};
