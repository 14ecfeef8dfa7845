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

class EditorDialogs final : public model::PropertyDialogs, public model::PageEditDialogs {
public:
    int editObject(model::PropertyDialog dialog, model::ObjectFields& fields, model::CGraphicObject& object,
                   model::CPage* page) override;
    int captureVideoStill(const QString& nativePath, model::VideoStill& still) override;

    // Page editing's dialogs: the new bitmap button and the new video go
    // through the objects' own property entry.
    int editBitmapButton(model::CGraphicObject& object, model::CPage& page) override;
    int insertVideo(model::CGraphicObject& object) override;
    int pageProperties(model::CPage& page, model::RunWindow* view, bool firstPage,
                       model::PageSettings& values) override;
    int masterPageProperties(model::CPage& page, model::RunWindow* view, model::PageSettings& values) override;

    // "Project Settings" on the document's values and page manager; true
    // for OK.
    static bool editProjectSettings(model::ProjectSettings& settings, model::CPageManager& manager);
};

// Installs the editor's dialogs behind every port, the editing view's
// (EditorViewDialogs) among them.
void installEditorDialogs();
// Takes them away again (tests).
void removeEditorDialogs();

} // namespace editor
