// The one entry of property editing: the dialog by kind, the label that must
// be unique on the page and the rename carried into the page's groups; and
// the bitmap button's routine, whose answer the page's new-button command
// also takes.

#include "model/GraphicObject.h"

#include "model/Page.h"
#include "model/PageChangeWatch.h"
#include "model/ParagraphRenderer.h"
#include "model/PropertyEditing.h"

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

// The property routine of an object: the clone dialog first, whatever the
// kind; kNoDialog for a kind that has none.
int runPropertyRoutine(CGraphicObject& object, QWidget* pView, CPage* pPage)
{
    if (object.m_bClone)
        return object.EditCloneProperties(pPage);
    switch (object.m_nKind) {
    case KIND_TEXT: return object.EditTextProperties(pView, pPage);
    case KIND_RECTANGLE:
    case KIND_CIRCLE:
    case KIND_POLYGON: return object.EditPrimitiveProperties(pPage);
    case KIND_BITMAP: return object.EditBitmapProperties(pPage);
    case KIND_HOTSPOT: return object.EditHotSpotProperties(pPage);
    case KIND_BITMAPBUTTON: return bitmapButtonDialog(object, pPage);
    case KIND_LINE: return object.EditLineProperties(pPage);
    case KIND_GROUP: return object.EditGroupProperties(pPage);
    case KIND_TEXTBUTTON: return object.EditTextButtonProperties(pPage);
    case KIND_VIDEO: return object.EditVideoProperties(pPage);
    case KIND_METAFILE: return object.EditMetafileProperties(pPage);
    case KIND_PARAGRAPH: return object.EditParagraphProperties(pPage);
    default: return PropertyDialogs::kNoDialog;
    }
}

bool hasPropertyDialog(const CGraphicObject& object)
{
    if (object.m_bClone)
        return true;
    switch (object.m_nKind) {
    case KIND_TEXT:
    case KIND_RECTANGLE:
    case KIND_CIRCLE:
    case KIND_POLYGON:
    case KIND_BITMAP:
    case KIND_HOTSPOT:
    case KIND_BITMAPBUTTON:
    case KIND_LINE:
    case KIND_GROUP:
    case KIND_TEXTBUTTON:
    case KIND_VIDEO:
    case KIND_METAFILE:
    case KIND_PARAGRAPH: return true;
    default: return false;
    }
}

} // namespace

void CGraphicObject::EditProperties(QWidget* pView, CPage* pPage)
{
    if (!hasPropertyDialog(*this))
        return;
    const std::string oldLabel = m_strLabel;
    const PageChangeWatch watch(pPage);
    // The dialog comes back, with the values the last OK left, until the
    // label is unique. Without a dialog to ask there is nothing to repeat.
    while (true) {
        const int answer = runPropertyRoutine(*this, pView, pPage);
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
