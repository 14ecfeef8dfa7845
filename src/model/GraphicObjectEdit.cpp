// The one entry of property editing: the dialog by kind, the label that must
// be unique on the page and the rename carried into the page's groups; and
// the bitmap button's routine, whose answer the page's new-button command
// also takes.

#include "model/GraphicObject.h"

#include "model/Page.h"
#include "model/PageChangeWatch.h"
#include "model/ParagraphRenderer.h"
#include "model/PropertyEditing.h"

#include <optional>

namespace model {

namespace {

int bitmapButtonDialog(CGraphicObject& o, CPage* pPage)
{
    const win::Rect before = o.m_rect;
    return propertyedit::edit(o, PropertyDialog::BitmapButton, pPage, propertyedit::NoStep{},
                              [&o, before](const ObjectFields&) {
                                  // Loading images in the dialog resized the object to image 1
                                  // at once; it stays where it was.
                                  const std::int32_t width = o.m_rect.width();
                                  const std::int32_t height = o.m_rect.height();
                                  o.m_rect = {before.left, before.top, before.left + width, before.top + height};
                              });
}

// The dialog of an object: the clone dialog first, whatever the kind; none
// for a kind that has no dialog.
std::optional<PropertyDialog> dialogOf(const CGraphicObject& object)
{
    if (object.m_bClone)
        return PropertyDialog::Clone;
    switch (object.m_nKind) {
    case KIND_TEXT: return PropertyDialog::Text;
    case KIND_RECTANGLE:
    case KIND_CIRCLE:
    case KIND_POLYGON: return PropertyDialog::Primitive;
    case KIND_BITMAP: return PropertyDialog::Bitmap;
    case KIND_HOTSPOT: return PropertyDialog::HotSpot;
    case KIND_BITMAPBUTTON: return PropertyDialog::BitmapButton;
    case KIND_LINE: return PropertyDialog::Line;
    case KIND_GROUP: return PropertyDialog::Group;
    case KIND_TEXTBUTTON: return PropertyDialog::TextButton;
    case KIND_VIDEO: return PropertyDialog::Video;
    case KIND_METAFILE: return PropertyDialog::Metafile;
    case KIND_PARAGRAPH: return PropertyDialog::Paragraph;
    default: return std::nullopt;
    }
}

int runPropertyRoutine(CGraphicObject& object, PropertyDialog dialog, QWidget* pView, CPage* pPage)
{
    switch (dialog) {
    case PropertyDialog::Clone: return object.EditCloneProperties(pPage);
    case PropertyDialog::Text: return object.EditTextProperties(pView, pPage);
    case PropertyDialog::Primitive: return object.EditPrimitiveProperties(pPage);
    case PropertyDialog::Bitmap: return object.EditBitmapProperties(pPage);
    case PropertyDialog::HotSpot: return object.EditHotSpotProperties(pPage);
    case PropertyDialog::BitmapButton: return bitmapButtonDialog(object, pPage);
    case PropertyDialog::Line: return object.EditLineProperties(pPage);
    case PropertyDialog::Group: return object.EditGroupProperties(pPage);
    case PropertyDialog::TextButton: return object.EditTextButtonProperties(pPage);
    case PropertyDialog::Video: return object.EditVideoProperties(pPage);
    case PropertyDialog::Metafile: return object.EditMetafileProperties(pPage);
    case PropertyDialog::Paragraph: return object.EditParagraphProperties(pPage);
    }
    return PropertyDialogs::kNoDialog;
}

} // namespace

void CGraphicObject::EditProperties(QWidget* pView, CPage* pPage)
{
    if (!dialogOf(*this))
        return;
    const std::string oldLabel = m_strLabel;
    const PageChangeWatch watch(pPage);
    // The dialog comes back, with the values the last OK left, until the
    // label is unique. Without a dialog to ask there is nothing to repeat.
    while (const std::optional<PropertyDialog> dialog = dialogOf(*this)) {
        const int answer = runPropertyRoutine(*this, *dialog, pView, pPage);
        if (answer == PropertyDialogs::kNoDialog || !pPage || !IsLabelTaken(*pPage))
            break;
    }
    RenameInGroups(pPage, oldLabel, m_strLabel);
    if (m_nKind == KIND_PARAGRAPH) {
        if (!m_pParagraph)
            m_pParagraph = std::make_unique<CParagraphRenderer>();
        m_pParagraph->SetText(m_strText);
    }
    watch.MarkDocumentIfChanged();
}

int CGraphicObject::RenameInGroups(CPage* pPage, const std::string& oldLabel, const std::string& newLabel)
{
    if (!pPage || oldLabel == newLabel)
        return 1;
    pPage->LabelsChanged();
    for (const auto& object : pPage->m_pObjects) {
        if (object->m_nKind != KIND_GROUP)
            continue;
        for (std::string& member : object->m_members) {
            if (member == oldLabel)
                member = newLabel;
        }
    }
    return 1;
}

int CGraphicObject::EditBitmapButtonProperties(CPage* pPage)
{
    if (m_nKind != KIND_BITMAPBUTTON)
        return 0;
    return bitmapButtonDialog(*this, pPage) == app::IDOK ? 1 : 0;
}

} // namespace model
