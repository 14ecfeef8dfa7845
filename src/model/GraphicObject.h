#pragma once
// The element of every page: one class for every object kind (ObjectKind).
// The kind selects which fields matter and how the object is drawn; objects
// refer to each other only by label, never by pointer.
//
// Invariant: an image slot is empty exactly when its size is 0 x 0, and a
// present image holds width x height x 3 bytes (an RgbBuffer: R, G, B per
// pixel, top row first, no row padding). Copies of an object share their
// pixels until one of them writes (SharedPixels).

#include "model/ObjectFields.h"
#include "model/ObjectKinds.h"
#include "model/ParagraphRenderer.h"
#include "model/SharedPixels.h"
#include "platform/gdi/Font.h"
#include "platform/media/video/VideoWindow.h"
#include "platform/win/WinTypes.h"
#include "playback/MciVideo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class Archive;
}

namespace model {

class CMetaFile;
class RunWindow;

class CGraphicObject : public ObjectFields {
public:
    // The face-name field holds its terminator: longer names do not fit.
    static constexpr std::size_t kMaxFaceNameLength = sizeof(LOGFONT::lfFaceName) - 1;

    // Every default of a new object; the font comes from the profile section
    // "Font", so a new text starts with the last font chosen in the editors.
    // While a FontDefaultsScope lives on this thread, the font is the one it
    // read instead.
    CGraphicObject();
    // An object for a record to fill (a load): the record holds the whole
    // font, so the profile is read only for a face name the record's does
    // not fit, and the object must be loaded before it is used.
    struct ForLoading {};
    explicit CGraphicObject(ForLoading);
    virtual ~CGraphicObject();

    CGraphicObject(const CGraphicObject&) = delete;
    CGraphicObject& operator=(const CGraphicObject&) = delete;

    // The font of a new object as the profile holds it now.
    static LOGFONT ProfileFont();
    // How many times ProfileFont has read the profile in this process.
    static std::uint64_t ProfileFontReads();
    // Reading the profile costs more than making an object: code that makes
    // many objects in one go (a load, an undo step, a paste) reads the font
    // once, here, for every object made while the scope lives: at the first
    // that needs it, so a load whose records hold every font reads none.
    // Scopes nest; each reads the profile afresh, so the next one sees a
    // changed font.
    class FontDefaultsScope {
    public:
        FontDefaultsScope();
        ~FontDefaultsScope();
        FontDefaultsScope(const FontDefaultsScope&) = delete;
        FontDefaultsScope& operator=(const FontDefaultsScope&) = delete;

        const LOGFONT& font() const;

    private:
        mutable std::optional<LOGFONT> m_font;
        const FontDefaultsScope* m_pOuter;
    };

    // The object record in both directions. Loading expects a freshly
    // constructed object: members the record does not hold keep their
    // defaults. Fields that only newer layouts hold are read by the stream's
    // own version (ar.fileVersion()).
    virtual void Serialize(core::Archive& ar);
    // Flags, colours, the three images and the offsets. A load replaces the
    // flags, colours and offsets and each image the stream holds; a slot the
    // stream leaves empty keeps the object's image.
    void SerializeImageBlock(core::Archive& ar);
    void SerializePoints(core::Archive& ar);

    // Makes this object equal to the source in every stored field and in the
    // run-time state; keeps its own video player, host window, paragraph
    // layout, fade members and list-bar members. A clone takes no images:
    // they come from its source at drawing time.
    CGraphicObject& CopyFrom(const CGraphicObject& source);
    // True when this object, once made by CopyFrom from source into a fresh
    // object, still equals what such a copy of source would be now, images
    // compared by their blocks: it can stand for a new copy (the undo ring
    // keeps one copy of an object no edit changed for all its snapshots).
    bool IsCopyOf(const CGraphicObject& source) const;

    // Each present image freed and its size set to 0 x 0.
    void FreeImages();
    // ASSUMPTION: 0 <= slot < kImageCount.
    void FreeImage(int slot);
    bool HasImage(int slot) const { return !m_pImage[std::size_t(slot)].empty(); }
    // ASSUMPTION: 0 <= slot < kImageCount, width and height >= 0 and pixels
    // holds width x height x 3 bytes. An image of no width or height empties
    // the slot.
    void SetImage(int slot, std::int32_t width, std::int32_t height, SharedPixels pixels);
    // Changes whenever the images change through the functions above, a
    // copy or a load, and is never the same for two states of any objects'
    // images, so a clone can tell whether its copies are still current.
    // Code that writes pixels in place calls ImagesChanged afterwards.
    std::uint64_t ImageRevision() const { return m_nImageRevision; }
    void ImagesChanged();

    // The face name up to its terminator.
    std::string GetFaceName() const;
    // Taken only when it fits with its terminator; returns whether it did.
    bool SetFaceName(const std::string& name);

    // ---- Drawing and hit tests (render/GraphicObjectDraw.cpp) ----
    // Draws in page pixels. `editing` selects the editor's look (hot spots,
    // outlines of videos without a still); `force` draws hidden objects too.
    // A text object's rectangle takes the size of its text on every draw,
    // and a paragraph text makes its layout at its first draw.
    int Draw(gdi::DeviceContext* dc, int editing, int force);
    // 1 when (x, y) lies in the normalised rectangle grown by `margin`;
    // right and bottom are outside.
    int HitTest(int x, int y, int margin) const;
    // 1 when (x, y, x + width, y + height) meets the context's clip box.
    static int IntersectsClipBox(gdi::DeviceContext* dc, int x, int y, int width, int height);
    int DrawTextObject(gdi::DeviceContext* dc);
    int DrawParagraph(gdi::DeviceContext* dc);
    int DrawRectangle(gdi::DeviceContext* dc);
    int DrawCircle(gdi::DeviceContext* dc);
    int DrawPolygon(gdi::DeviceContext* dc);
    int DrawLine(gdi::DeviceContext* dc);
    int DrawHotSpot(gdi::DeviceContext* dc);
    int DrawMetafile(gdi::DeviceContext* dc);
    int DrawBitmapButton(gdi::DeviceContext* dc);
    int DrawBitmap(gdi::DeviceContext* dc);
    int DrawBitmapKeyed(gdi::DeviceContext* dc);
    int DrawBitmapAlpha(gdi::DeviceContext* dc);
    int DrawTextButton(gdi::DeviceContext* dc);
    int DrawVideo(gdi::DeviceContext* dc, int editing);
    // ---- end of drawing ----

    // ---- Video (runtime/GraphicObjectVideo.cpp) ----
    // The run-time operations of a video object. `pParent` is the window the
    // page runs in, which makes the host window placed over the rectangle;
    // without one the video plays in no window. Each returns 1 when it acted
    // and 0 when there is no video player (not a video) or the video cannot
    // be opened.
    int VideoPlay(RunWindow* pParent);
    int VideoStop(RunWindow* pParent);
    int VideoPause(RunWindow* pParent);
    int VideoStepForward(RunWindow* pParent);
    int VideoStepBack(RunWindow* pParent);
    // Play at twice and at half the stored speed; the stored speed stays.
    int VideoPlayFast(RunWindow* pParent);
    int VideoPlaySlow(RunWindow* pParent);
    // Closes the video (the player stays) and destroys the host window.
    void VideoClose();
    void EnsureVideoPlayer();
    void EnsureVideoHost(RunWindow* pParent);
    // The object's own expansion of the path tokens.
    std::string ExpandPathTokens(const std::string& strPath) const;
    // ---- end of video ----

    // ---- Loading from files (GraphicObjectLoad.cpp) ----
    // Each asks for a file and reads it into image 1, 2 or 3; 1 when the slot
    // received a new image, 0 when the user cancelled or the read failed (the
    // user has been told). Image 1 also sizes the rectangle from its
    // top-left corner.
    std::int32_t LoadImage1();
    std::int32_t LoadImage2();
    std::int32_t LoadImage3();
    // Asks for a Windows metafile; 1 when the object received a new picture.
    // A failed read leaves the object without a picture.
    std::int32_t LoadMetafile();
    // True when another object of the page bears this object's label
    // (compared byte for byte); the user is told before it answers true.
    bool IsLabelTaken(const class CPage& page) const;
    // ---- end of loading ----

    // ---- Property editing (GraphicObjectEdit*.cpp) ----
    // The property dialog of the object's kind (the clone dialog for any
    // clone) on a copy of its values, taken back only on OK; it comes back
    // until the label is unique on the page. A changed label is carried into
    // the page's groups' member lists. `pView` is the window the caller
    // works in (used to measure a text), `pPage` the page holding the object
    // (null: no label check). The document holding the page is marked
    // modified when the edit changed anything the project file stores.
    void EditProperties(class QWidget* pView, class CPage* pPage);
    // One property routine per dialog: the dialog on a copy of the stored
    // fields, of which the kind's come back on OK, then the kind's own steps.
    // Each answers IDOK, IDCANCEL or PropertyDialogs::kNoDialog when the
    // editor offers no such dialog.
    int EditTextProperties(QWidget* pView, CPage* pPage);
    int EditParagraphProperties(CPage* pPage);
    int EditPrimitiveProperties(CPage* pPage);
    int EditBitmapProperties(CPage* pPage);
    int EditHotSpotProperties(CPage* pPage);
    int EditLineProperties(CPage* pPage);
    int EditGroupProperties(CPage* pPage);
    int EditTextButtonProperties(CPage* pPage);
    int EditVideoProperties(CPage* pPage);
    int EditMetafileProperties(CPage* pPage);
    int EditCloneProperties(CPage* pPage);
    // 1 when the bitmap-button dialog ended with OK; 0 otherwise and at once
    // for an object that is not a bitmap button.
    int EditBitmapButtonProperties(CPage* pPage);
    // Every member label equal to the old label, in every group of the page,
    // becomes the new label (compared case-sensitively). Returns 1.
    static int RenameInGroups(CPage* pPage, const std::string& oldLabel, const std::string& newLabel);
    // Chooses an AVI file and takes its still image from the capture dialog:
    // 1 when both dialogs ended with OK, 0 with the object unchanged.
    int InsertVideo();
    // ---- end of property editing ----

    // ---- Image effects (GraphicObjectEffects*.cpp) ----
    // The window an effect works for (the player window, the editing view),
    // as the model sees it; the layer above implements it.
    class EffectWindow {
    public:
        virtual ~EffectWindow() = default;
        // Marks a rectangle in page pixels for repainting.
        virtual void invalidate(const win::Rect& rect, bool erase) = 0;
        // The context new bitmaps are made compatible with; null: the screen.
        virtual const gdi::DeviceContext* deviceContext() const { return nullptr; }
    };
    // Smoothing rules of SmoothMask.
    enum SmoothType : std::int32_t { SMOOTH_AVERAGE = 0, SMOOTH_INNER = 1, SMOOTH_OUTER = 2 };

    // One fade-timer tick: 0 when not fading, 1 after a step, 2 when the fade
    // ended (the object hidden, its opacity back). `window` may be null.
    std::int32_t FadeStep(EffectWindow* window);
    // 3 x 3 smoothing of a gray mask (red bytes read, all three written).
    // 0 when a buffer is missing, both are the same buffer or the type is
    // not a SmoothType; the destination is then untouched.
    // ASSUMPTION: both buffers hold width x height x 3 bytes.
    static std::int32_t SmoothMask(const std::uint8_t* source, std::uint8_t* destination, std::uint32_t width,
                                   std::uint32_t height, std::int32_t strength, std::int32_t outerValue,
                                   std::int32_t innerValue, std::int32_t type);
    // The smoothed value of one pixel, ignoring the type rules: f x N / 8 +
    // (1 - f) x C, with edges clamped into the image.
    // ASSUMPTION: row < height, column < width, 0 <= f <= 1.
    static std::uint8_t SmoothPixel(const std::uint8_t* source, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t row, std::uint32_t column, double f);
    // Shadow or glow makers: this (new) object becomes a solid colour (image
    // 1) drawn through a smoothed alpha mask (image 3), `width` pixels wider
    // and higher than the source. A negative width counts as 0. Each answers
    // 0 when the user stopped the work from the progress window (this object
    // is then half made: drop it), else 1, also when there was nothing to
    // make or a failure was reported.
    std::int32_t MakeTextGlow(EffectWindow* view, const CGraphicObject* source, COLORREF colour, std::int32_t width,
                              std::int32_t type, std::int32_t opacity);
    // ASSUMPTION: a non-null source holds sourceWidth x sourceHeight x 3 bytes.
    std::int32_t MakeImageGlow(const std::uint8_t* source, std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                               std::int32_t keyFlag, COLORREF key, COLORREF colour, std::int32_t width,
                               std::int32_t type, std::int32_t opacity);
    // Every pixel of the rectangle counts: keyFlag and key are ignored.
    std::int32_t MakeRectGlow(std::int32_t rectWidth, std::int32_t rectHeight, std::int32_t keyFlag, COLORREF key,
                              COLORREF colour, std::int32_t width, std::int32_t type, std::int32_t opacity);
    // This (new) object becomes the source text drawn on a key-colour ground.
    void TextToBitmap(EffectWindow* view, const CGraphicObject* source, COLORREF textColour);
    // The lines of a text object as its drawing splits them: a line ends at
    // a line feed, which takes the character before it (the CR of a CR LF)
    // along; the text after the last line feed is the last line.
    static std::vector<std::string_view> SplitTextLines(std::string_view text);
    // ---- end of image effects ----

    // ---- Paragraph scrolling (GraphicObjectParagraph.cpp) ----
    // The scroll strip's press at (x, y) in page pixels, or with both
    // negative its release; 1 when a drag begins (on the thumb, or anywhere
    // in the text, which then scrolls like the thumb). `window` may be null.
    int ParagraphScrollHit(int x, int y, EffectWindow* window);
    // A drag to (x, y): the first line follows y; 1 when it changed.
    int ParagraphScrollDrag(int x, int y, EffectWindow* window);
    // Set while a drag that began in the text runs.
    std::int32_t m_bParagraphTextDrag = 0;
    // ---- end of paragraph scrolling ----

    void SetState(std::int32_t state) { m_nState = state; }
    win::Rect GetRect() const { return m_rect; }

    // The stored fields are the base's; here are the run-time state, the
    // images and the pictures. The 32-bit members come first, where they
    // leave no gaps: every undo copy is an object.
    std::int32_t m_bShown = 1;
    std::int32_t m_nState = OBJSTATE_NORMAL;
    std::int32_t m_bFading = 0;
    std::int32_t m_nListIndent = 0;
    std::int32_t m_bListExpanded = 0;
    std::unique_ptr<CMciVideo> m_pVideo;
    // The window the video plays in while it is shown (RunWindow).
    std::unique_ptr<media::VideoWindow> m_pVideoHost;
    std::unique_ptr<CParagraphRenderer> m_pParagraph;
    std::unique_ptr<CMetaFile> m_pMetaFile;
    std::array<SharedPixels, kImageCount> m_pImage;
    std::array<win::Size, kImageCount> m_imageSize{};
    double m_dFadeLevel = 0.0;
    double m_dSavedOpacity = 0.0;
    // What a clone's images were copied from: its source's revision and its
    // own right after the copy (render/PageDraw.cpp).
    std::uint64_t m_nCloneSourceRevision = 0;
    std::uint64_t m_nCloneOwnRevision = 0;
    // A text object's line layout, kept while its text, font and rectangle
    // stay, with the font the text kinds draw with, kept while their LOGFONT
    // stays (render/GraphicObjectDrawText.cpp).
    struct TextLayout;
    std::unique_ptr<TextLayout> m_pTextLayout;
    // The images in the surface's pixel form, kept while the image revision
    // stays (render/PictureCache.h).
    struct PictureCache;
    std::unique_ptr<PictureCache> m_pPictureCache;

private:
    std::uint64_t m_nImageRevision;
    // Made for loading: the font is the record's, the face the profile's
    // when the record's does not fit.
    bool m_bFaceFromProfile = false;

    void LoadImageSlot(core::Archive& ar, int slot);
    void StoreImageSlot(core::Archive& ar, int slot) const;
    void LoadFont(core::Archive& ar);
    // The face a new object takes: the scope's, else the profile's.
    static std::string DefaultFaceName();
    void StoreFont(core::Archive& ar) const;
};

} // namespace model
