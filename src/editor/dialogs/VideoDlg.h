#pragma once
// "Video": a video object's label, whether its still is hidden, position
// lock, AVI file (with path tokens), loop, sound and speed, a preview of the
// still, saving the still as a JPEG or BMP file, and loading a new video.
// "Load New" works on the object itself at once; the fields then show what
// the new video set, so that OK keeps it.

#include "editor/controls/ImageFrame.h"
#include "editor/dialogs/ObjectPropertiesDlg.h"

#include <cstdint>
#include <string>

namespace model {
class CGraphicObject;
}

namespace editor {

class CVideoDlg : public ObjectPropertiesDlg {
public:
    CVideoDlg();
    ~CVideoDlg() override;

    // The values of the copy of the object's fields, by their meaning here.
    // 1000 is the normal speed.
    std::int32_t& m_nSpeed = m_fields.m_nVideoSpeed;
    std::int32_t& m_bLoop = m_fields.m_nVariant;
    std::int32_t& m_bSound = m_fields.m_nStyle;
    std::int32_t& m_bHideStill = m_fields.m_bHidden;
    std::int32_t& m_bLock = m_fields.m_bLockPos;
    std::string& m_strAviFile = m_fields.m_strText;
    std::string& m_strLabel = m_fields.m_strLabel;
    // The video object itself; not owned. Set before the dialog runs.
    model::CGraphicObject* m_pObject = nullptr;

    void OnSaveStill();
    void OnLoadNew();

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    ImageFrame m_stillFrame;
};

} // namespace editor
