#pragma once
// The property dialogs of graphic objects, as the model sees them.
// CGraphicObject::EditProperties hands the dialog of the object's kind a
// copy of the object's stored fields and takes back the fields of that kind
// only when the dialog answers IDOK. The editor registers the real dialogs;
// without them, and for a dialog the editor does not offer, the answer is
// kNoDialog and the object stays as it was.

#include "model/ObjectFields.h"

#include <cstdint>
#include <vector>

class QString;

namespace model {

class CGraphicObject;
class CPage;

// The dialog an object's properties are edited in.
enum class PropertyDialog {
    Text,
    Paragraph,
    Primitive,
    Bitmap,
    HotSpot,
    BitmapButton,
    Line,
    Group,
    TextButton,
    Video,
    Metafile,
    Clone,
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
    // The answer for a dialog that is not offered.
    static constexpr int kNoDialog = 0;

    virtual ~PropertyDialogs() = default;

    // Runs `dialog` modally on `fields`, a copy of the object's stored
    // fields, and answers IDOK, IDCANCEL or kNoDialog; only IDOK leaves
    // changed fields. `page` (maybe null) is the page that holds the object,
    // whose labels the interaction dialog lists. The bitmap, bitmap button,
    // video and group dialogs work on `object` itself as well: the bitmap
    // dialog's working copy is copied into it before OK, the bitmap button's
    // image commands and the video's "Load New" change it at once, and the
    // group's members are edited at once through EditProperties on each
    // (with the dialog as the window).
    virtual int editObject(PropertyDialog dialog, ObjectFields& fields, CGraphicObject& object, CPage* page) = 0;
    // The still-capture dialog for a chosen video, given the object's image
    // 1 in `still`; IDOK with the captured still in `still`.
    virtual int captureVideoStill(const QString& nativePath, VideoStill& still) = 0;
};

// Null while none are installed (ModelServices.h installs them).
PropertyDialogs* propertyDialogs();

} // namespace model
