#pragma once
// The ready-made inserts of the editing view: the Back/Next buttons it
// builds itself, and the video controls, the close button and the bubbles
// that it reads from the object libraries shipped in the program's Objects
// folder. None takes an undo snapshot; each marks the project modified once
// it has put something on the page.

#include "editor/resources/ShippedLibraries.h"
#include "editor/view/ViewUpdate.h"
#include "platform/win/WinTypes.h"

namespace model {
class CGraphicObject;
class CPage;
} // namespace model

namespace editor {

// Insert Video Controls (32879) is enabled with a current video.
bool CanInsertVideoControls(const model::CGraphicObject* current);

// Insert Back/Next Buttons (32860): "Next >" at (w - 100, h - 30) going to
// the next page and "< Back" at (w - 190, h - 30) going to the previous one,
// `pageSize` (w, h) being the document's page size. Sets the modified flag;
// the selection stays.
ViewUpdate InsertBackNextButtons(model::CPage& page, win::Size pageSize);
// Insert Video Controls (32879): the objects of video.kvj pasted; every one
// that is not a group gets the current object's label as its first click
// target, and the last group read moves with its members so that its
// top-left corner lies at the current object's bottom-left. A library that
// cannot be opened is reported ("Cannot open " and the path).
ViewUpdate InsertVideoControls(model::CPage& page, const model::CGraphicObject* current);
// Insert Close Button (32901): the objects of close.kvj pasted where the file
// places them.
ViewUpdate InsertCloseButton(model::CPage& page);
// Insert Bubble (32904): the "Insert Metafile Object" chooser; on OK a copy
// of the chosen object is pasted and labelled "Bubble" followed by the
// page's label counter, which then grows. Cancel, or OK on an empty chooser,
// changes nothing.
ViewUpdate InsertBubble(model::CPage& page);
// The part of Insert Bubble after the chooser, for the object it returned.
ViewUpdate InsertChosenBubble(model::CPage& page, const model::CGraphicObject& chosen);

} // namespace editor
