// The property routines of texts and paragraph texts: their fonts go to the
// profile, and a text takes the size of its text after OK.

#include "model/GraphicObject.h"

#include "model/PropertyEditing.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/services/Profile.h"

namespace model {

namespace {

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
    return propertyedit::edit(*this, PropertyDialog::Text, pPage, propertyedit::NoStep{}, [this](const ObjectFields&) {
        saveFontToProfile(m_logFont);
        // The rectangle takes the size of the text: the text drawing
        // measures it. Every screen context is the same true-colour device
        // here, so a memory context stands for one compatible with the
        // view's.
        const std::unique_ptr<gdi::DeviceContext> dc = gdi::DeviceContext::createMemory();
        DrawTextObject(dc.get());
    });
}

int CGraphicObject::EditParagraphProperties(CPage* pPage)
{
    return propertyedit::edit(*this, PropertyDialog::Paragraph, pPage, propertyedit::NoStep{},
                              [this](const ObjectFields&) { saveFontToProfile(m_logFont); });
}

} // namespace model
