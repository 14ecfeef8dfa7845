#pragma once
// The dialogs that page editing opens, as the model sees them. The editor
// installs the real dialogs (ModelServices.h); without them every dialog
// answers Cancel, so the model builds and runs without any user interface.

#include "model/PageSettings.h"

namespace model {

class CGraphicObject;
class CPage;
class RunWindow;

class PageEditDialogs {
public:
    virtual ~PageEditDialogs() = default;
    // The bitmap-button property dialog on a new button: 1 on OK, else 0.
    virtual int editBitmapButton(CGraphicObject& object, CPage& page) = 0;
    // Chooses a video file and takes its still image: 1 when both dialogs
    // ended with OK, else 0 with the object as it was.
    virtual int insertVideo(CGraphicObject& object) = 0;
    // The page dialogs run on `values`, a copy of the page's settings, and
    // answer IDOK or IDCANCEL; "Master Page Properties" changes only the
    // tile flag and the background colour of it. While open they may load
    // or erase the page's background image directly; `view` (maybe null) is
    // repainted by them.
    virtual int pageProperties(CPage& page, RunWindow* view, bool firstPage, PageSettings& values) = 0;
    virtual int masterPageProperties(CPage& page, RunWindow* view, PageSettings& values) = 0;
};

// The installed dialogs; null while none are.
PageEditDialogs* pageEditDialogs();

} // namespace model
