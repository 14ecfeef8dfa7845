// Which fields each property dialog may change, each taken back in one
// place.

#include "model/PropertyEditing.h"

#include "model/GraphicObject.h"

namespace model {

namespace propertyedit {

namespace {

// The metafile row spells out its own fields because this set includes HideAtEntry.
constexpr Fields kFrame = Label | Hide | HideAtEntry | LockPosition;

// One row of the table that fieldsOf searches. A dialog needs a row here, or nothing it changes is
// taken back.
struct DialogFields {
    PropertyDialog dialog;
    Fields fields;
};

// Line end points, the bitmap button's corner, a group's Hide on its
// members and the text kinds' fonts are their routines' own steps.
constexpr DialogFields kDialogFields[] = {
    {PropertyDialog::Text, kFrame | ActionValues | EnableActions | Text | Style | Font | Colours},
    {PropertyDialog::Paragraph, kFrame | Text | Style | Variant | Font | Colours},
    {PropertyDialog::Primitive, kFrame | ActionValues | EnableActions | Style | Colours},
    {PropertyDialog::Bitmap, kFrame | ActionValues | EnableActions | Transparent | Colours | Opacity | Alpha},
    {PropertyDialog::HotSpot, kFrame | ActionValues},
    {PropertyDialog::BitmapButton, kFrame | ActionValues | Transparent | Colours | Offsets},
    {PropertyDialog::Line, kFrame | Colours},
    {PropertyDialog::Group, kFrame},
    {PropertyDialog::TextButton, kFrame | ActionValues | Text | Variant | Colours},
    {PropertyDialog::Video, kFrame | Text | Variant | Style | VideoSpeed},
    // Hide hides a metafile in the editor only: the page shows it again on
    // entry.
    {PropertyDialog::Metafile, Label | Hide | LockPosition | Variant},
    // The source label is shown only.
    {PropertyDialog::Clone, kFrame | ActionValues | EnableActions},
};

} // namespace

// Searches the table from the top and returns the first match. A dialog without a row gives 0,
// with which takeFields copies nothing, even after OK.
Fields fieldsOf(PropertyDialog dialog)
{
    for (const DialogFields& row : kDialogFields) {
        if (row.dialog == dialog)
            return row.fields;
    }
    return 0;
}

// Copies just the groups whose bits are set, so a change the dialog made to any other field of its
// copy is dropped. For a line the mask is 15 + 1024 = 1039: label, both hidden states, position
// lock and colour are copied, while a changed m_strText stays behind.
void takeFields(ObjectFields& to, const ObjectFields& from, Fields fields)
{
    if (fields & Label)
        to.m_strLabel = from.m_strLabel;
    if (fields & Hide)
        to.m_bHidden = from.m_bHidden;
    // The source is m_bHidden, not m_bHiddenInitial: the one Hide value sets both states. With
    // Hide alone, as for a metafile, the state at page entry keeps its old value.
    if (fields & HideAtEntry)
        to.m_bHiddenInitial = from.m_bHidden;
    if (fields & LockPosition)
        to.m_bLockPos = from.m_bLockPos;
    // One bit moves all of these together, so a command is not left with the parameters or targets
    // of an earlier one. m_bActions has its own bit because hot spots, bitmap buttons and text
    // buttons take the action values but leave that flag alone.
    if (fields & ActionValues) {
        to.m_nCommand = from.m_nCommand;
        to.m_strCommand = from.m_strCommand;
        to.m_strParams = from.m_strParams;
        to.m_strOverSound = from.m_strOverSound;
        to.m_strClickSound = from.m_strClickSound;
        to.m_strOverTarget = from.m_strOverTarget;
        to.m_nOverAction = from.m_nOverAction;
        to.m_strClickTarget1 = from.m_strClickTarget1;
        to.m_nClickAction1 = from.m_nClickAction1;
        to.m_strClickTarget2 = from.m_strClickTarget2;
        to.m_nClickAction2 = from.m_nClickAction2;
    }
    if (fields & EnableActions)
        to.m_bActions = from.m_bActions;
    if (fields & Text)
        to.m_strText = from.m_strText;
    if (fields & Style)
        to.m_nStyle = from.m_nStyle;
    if (fields & Variant)
        to.m_nVariant = from.m_nVariant;
    if (fields & Font)
        to.m_logFont = from.m_logFont;
    if (fields & Colours)
        to.m_crColour = from.m_crColour;
    if (fields & Transparent)
        to.m_bTransparent = from.m_bTransparent;
    if (fields & Offsets)
        to.m_ptOffset = from.m_ptOffset;
    if (fields & Opacity)
        to.m_dOpacity = from.m_dOpacity;
    if (fields & Alpha)
        to.m_bAlpha = from.m_bAlpha;
    if (fields & VideoSpeed)
        to.m_nVideoSpeed = from.m_nVideoSpeed;
}

// The dialog edits `fields`, the caller's copy. Nothing is taken back to the object here; edit
// does that afterwards, and only when the answer is IDOK.
int runDialog(PropertyDialog dialog, ObjectFields& fields, CGraphicObject& object, CPage* page)
{
    PropertyDialogs* dialogs = propertyDialogs();
    if (!dialogs)
        return PropertyDialogs::kNoDialog;
    return dialogs->editObject(dialog, fields, object, page);
}

} // namespace propertyedit

} // namespace model
