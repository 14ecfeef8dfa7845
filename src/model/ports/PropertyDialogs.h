#pragma once
// The property dialogs of graphic objects by kind, as the model sees them.
// CGraphicObject::EditProperties copies an object's values into an
// ObjectProperties, hands it to the dialog of the object's kind and copies
// the values back only when the dialog answers IDOK. The editor registers the
// real dialogs; without them, and for a kind whose dialog the editor does not
// offer, the answer is kNoDialog and the object stays as it was.

#include "platform/gdi/Font.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGraphicObject;
class CPage;
class QString;

// What an object does at run time: its click command and the texts that go
// with it, its sounds, and its mouse-over and click targets (labels of
// objects of the page) with their actions.
struct ActionValues {
    std::int32_t clickCommand = 0;
    std::string command;
    std::string params;
    std::string overSound;
    std::string clickSound;
    std::string overTarget;
    std::int32_t overAction = 0;
    std::string target1;
    std::int32_t action1 = 0;
    std::string target2;
    std::int32_t action2 = 0;
};

// The values a property dialog edits. Each dialog uses the fields of its
// kind; the others travel unchanged.
struct ObjectProperties {
    std::string label;
    std::int32_t hide = 0;
    std::int32_t lockPosition = 0;
    // The text; a video's AVI path; a clone's source label.
    std::string text;
    // Alignment (texts), border style (primitives), sound (videos).
    std::int32_t style = 0;
    // Scroll-bar look (paragraphs), button look (text buttons), flip
    // (metafiles), loop (videos).
    std::int32_t variant = 0;
    LOGFONT font;
    std::array<COLORREF, 3> colours{};
    std::int32_t enableActions = 0;
    ActionValues actions;
    std::array<std::int32_t, 3> transparent{};
    // Where a bitmap button draws images 2 and 3.
    std::array<win::Point, 2> offsets{};
    double opacity = 0.0;
    std::int32_t alpha = 0;
    // A line's end points: its rectangle inset by 4 pixels.
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::int32_t videoSpeed = 0;
};

// The still image the video capture dialog gives a new video object.
struct VideoStill {
    std::vector<std::uint8_t> pixels;  // RgbBuffer, width x height x 3 bytes
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The video's own frame size, for a capture that took no picture.
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::int32_t hasSound = 0;
};

class PropertyDialogs {
public:
    // The answer for a kind whose dialog is not offered.
    static constexpr int kNoDialog = 0;

    virtual ~PropertyDialogs() = default;

    // Each runs its dialog modally on `values` and answers IDOK, IDCANCEL or
    // kNoDialog; only IDOK leaves changed values. `page` (maybe null) is the
    // page that holds the object, whose labels the interaction dialog lists.
    virtual int editText(ObjectProperties& values, CPage* page) = 0;
    virtual int editParagraph(ObjectProperties& values) = 0;
    virtual int editPrimitive(ObjectProperties& values, CPage* page) = 0;
    virtual int editHotSpot(ObjectProperties& values, CPage* page) = 0;
    virtual int editTextButton(ObjectProperties& values, CPage* page) = 0;
    virtual int editLine(ObjectProperties& values) = 0;
    virtual int editMetafile(ObjectProperties& values) = 0;
    virtual int editClone(ObjectProperties& values, CPage* page) = 0;
    // The group dialog edits its members at once, through EditProperties
    // on each (with the dialog as the window).
    virtual int editGroup(ObjectProperties& values, CGraphicObject& group, CPage* page) = 0;
    // These dialogs work on the object itself as well: the bitmap dialog's
    // working copy is copied into it before OK, the bitmap button's image
    // commands and the video's "Load New" change it at once.
    virtual int editBitmap(ObjectProperties& values, CGraphicObject& object, CPage* page) = 0;
    virtual int editBitmapButton(ObjectProperties& values, CGraphicObject& object, CPage* page) = 0;
    virtual int editVideo(ObjectProperties& values, CGraphicObject& object) = 0;
    // The still-capture dialog for a chosen video, given the object's image
    // 1 in `still`; IDOK with the captured still in `still`.
    virtual int captureVideoStill(const QString& nativePath, VideoStill& still) = 0;
};

// Null while none are installed (ModelServices.h installs them).
PropertyDialogs* propertyDialogs();
