#pragma once
// "Interaction with other objects": what moving the mouse over an object
// does to another object, and the two objects a click acts on with their
// actions. The target lists hold the labels of the page's objects; a click
// target of a video action lists only the page's videos.

#include "platform/framework/Dialog.h"

#include <cstdint>
#include <string>

namespace model {
class CPage;
}

namespace editor {

class CInteractionDlg : public app::Dialog {
public:
    CInteractionDlg();

    // Every label of the page into the mouse-over list (which sorts them);
    // the list is not emptied and nothing is selected.
    void FillOverTargets();
    // Empty the click-target list, fill it with the labels its action may
    // act on and select the first that begins with the stored target
    // (ignoring case); with no such label the field stays empty.
    void FillTargets1();
    void FillTargets2();

    std::int32_t m_nOverAction = -1;
    std::string m_strOverTarget;
    std::string m_strTarget1;
    std::int32_t m_nAction1 = -1;
    std::string m_strTarget2;
    std::int32_t m_nAction2 = -1;
    model::CPage* m_pPage = nullptr;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void FillTargets(int comboId, std::int32_t action, const std::string& target);
    void OnAction1Changed();
    void OnAction2Changed();
};

} // namespace editor
