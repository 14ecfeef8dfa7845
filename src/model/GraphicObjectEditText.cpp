// The property routines of texts and paragraph texts: their fonts go to the
// profile, and a text takes the size of its text after OK.

#include "model/GraphicObject.h"

#include "model/ObjectPropertiesCopy.h"
#include "platform/app/Profile.h"
#include "platform/gdi/DeviceContext.h"

namespace {

using namespace propertycopy;
constexpr const char* kFontSection = "Font";

// New text objects start with the font last chosen; the other font fields
// are not kept.
void saveFontToProfile(const LOGFONT& font)
{
    using app::Profile;
    Profile::writeInt(kFontSection, "Height", font.lfHeight);
    Profile::writeInt(kFontSection, "Width", font.lfWidth);
    Profile::writeInt(kFontSection, "Escape", font.lfEscapement);
    Profile::writeInt(kFontSection, "Orient", font.lfOrientation);
    Profile::writeInt(kFontSection, "Weight", font.lfWeight);
    Profile::writeInt(kFontSection, "Italic", font.lfItalic);
    LOGFONT terminated = font;
    terminated.lfFaceName[sizeof terminated.lfFaceName - 1] = '\0';
    Profile::writeString(kFontSection, "Name", terminated.lfFaceName);
}

} // namespace

int CGraphicObject::EditTextProperties(QWidget*, CPage* pPage)
{
    return exchange(
        *this, Actions::Exchanged,
        [this](ObjectProperties& v) {
            v.text = m_strText;
            v.style = m_nStyle;
            v.font = m_logFont;
            v.colours = m_crColour;
            v.enableActions = m_bActions;
        },
        [pPage](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editText(v, pPage); },
        [this](const ObjectProperties& v) {
            m_logFont = v.font;
            saveFontToProfile(m_logFont);
            m_strText = v.text;
            m_nStyle = v.style;
            m_crColour = v.colours;
            m_bActions = v.enableActions;
            // The rectangle takes the size of the text: the text drawing
            // measures it. Every screen context is the same true-colour
            // device here, so a memory context stands for one compatible
            // with the view's.
            const std::unique_ptr<gdi::DeviceContext> dc = gdi::DeviceContext::createMemory();
            DrawTextObject(dc.get());
        });
}

int CGraphicObject::EditParagraphProperties(CPage*)
{
    return exchange(
        *this, Actions::NotExchanged,
        [this](ObjectProperties& v) {
            v.text = m_strText;
            v.style = m_nStyle;
            v.variant = m_nVariant;
            v.font = m_logFont;
            v.colours[0] = m_crColour[0];
        },
        [](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editParagraph(v); },
        [this](const ObjectProperties& v) {
            m_logFont = v.font;
            saveFontToProfile(m_logFont);
            m_strText = v.text;
            m_nStyle = v.style;
            m_nVariant = v.variant;
            m_crColour[0] = v.colours[0];
        });
}
