#pragma once
// The editor's dialogs behind the model's ports: the object property
// dialogs by kind, the page dialogs and the project settings. The
// application installs them once at start-up, after the application object
// exists:
//
//     installEditorDialogs();

#include "model/ports/PageEditDialogs.h"
#include "model/ports/ProjectSettingsDialog.h"
#include "model/ports/PropertyDialogs.h"

namespace editor {

class EditorDialogs final : public PropertyDialogs, public PageEditDialogs {
public:
    int editObject(PropertyDialog dialog, ObjectFields& fields, CGraphicObject& object, CPage* page) override;
    int captureVideoStill(const QString& nativePath, VideoStill& still) override;

    // Page editing's dialogs: the new bitmap button and the new video go
    // through the objects' own property entry.
    int editBitmapButton(CGraphicObject& object, CPage& page) override;
    int insertVideo(CGraphicObject& object) override;
    int pageProperties(CPage& page, RunWindow* view, bool firstPage, PageSettings& values) override;
    int masterPageProperties(CPage& page, RunWindow* view, PageSettings& values) override;

    // "Project Settings" on the document's values and page manager; true
    // for OK.
    static bool editProjectSettings(ProjectSettings& settings, CPageManager& manager);
};

// Installs the editor's dialogs behind every port, the editing view's
// (EditorViewDialogs) among them.
void installEditorDialogs();
// Takes them away again (tests).
void removeEditorDialogs();

} // namespace editor
