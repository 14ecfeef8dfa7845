#pragma once
// "Sound Actions": the sounds an object plays when the mouse moves over it
// and when it is clicked (a wave file, or "CD:" and a track for CD audio).

#include "platform/framework/Dialog.h"

#include <string>

namespace editor {

class CSoundActionsDlg : public app::Dialog {
public:
    CSoundActionsDlg();

    std::string m_strOverSound;
    std::string m_strClickSound;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnBrowseOverSound();
    void OnBrowseClickSound();
    void Browse(std::string& sound);
};

} // namespace editor
