#pragma once
// The dialogs that page editing opens, as the model sees them. The editor
// installs the real dialogs (ModelServices.h); without them every dialog
// answers Cancel, so the model builds and runs without any user interface.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace editor {
class CBrimletView;
}
class CGraphicObject;
class CPage;

// The page members that "Page Properties" edits; "Master Page Properties"
// uses only the tile flag and the background colour.
struct PageProperties {
    std::string name;
    std::int32_t fromFirstPage = 0;
    std::int32_t tile = 0;
    std::string wave;
    std::int32_t loopWave = 0;
    std::int32_t killSounds = 0;
    std::int32_t cdTrack = 0;
    std::int32_t fromMasterPage = 0;
    COLORREF background = RGB(255, 255, 255);
};

class PageEditDialogs {
public:
    virtual ~PageEditDialogs() = default;
    // The bitmap-button property dialog on a new button: 1 on OK, else 0.
    virtual int editBitmapButton(CGraphicObject& object, CPage& page) = 0;
    // Chooses a video file and takes its still image: 1 when both dialogs
    // ended with OK, else 0 with the object as it was.
    virtual int insertVideo(CGraphicObject& object) = 0;
    // The page dialogs run on `values` and answer IDOK or IDCANCEL. While
    // open they may load or erase the page's background image directly;
    // `view` (maybe null) is repainted by them.
    virtual int pageProperties(CPage& page, editor::CBrimletView* view, bool firstPage, PageProperties& values) = 0;
    virtual int masterPageProperties(CPage& page, editor::CBrimletView* view, PageProperties& values) = 0;
};

// The installed dialogs; null while none are.
PageEditDialogs* pageEditDialogs();
