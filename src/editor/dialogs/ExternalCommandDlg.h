#pragma once
// "External Commands and Page Actions": the command an object carries out
// when the mouse is released over it, with its command text and further
// parameters.

#include "platform/framework/Dialog.h"

#include <cstdint>
#include <string>

namespace editor {

class CExternalCommandDlg : public app::Dialog {
public:
    CExternalCommandDlg();

    // Enables the command edit, the parameters edit and the browse button
    // as the command needs them; -1 (nothing chosen) leaves them.
    void EnableFields(std::int32_t nCommand);

    std::int32_t m_nCommand = -1;
    std::string m_strCommand;
    std::string m_strParams;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnCommandChanged();
    void OnBrowse();
};

} // namespace editor
