// Shows every dialog of the editor on a real display and writes a picture
// of each, dialog-<template>.png, into the folder named on the command
// line, so a person can look at them:
//
//     Xvfb :17 -screen 0 1280x1024x24 &
//     DISPLAY=:17 build/tests/dialog_screenshots build/screenshots

#include "platform/app/AppServices.h"
#include "editor/controls/ColourPicker.h"
#include "editor/controls/ColourPickerPopup.h"
#include "editor/dialogs/EditorDialogs.h"
#include "editor/dialogs/ExternalCommandDlg.h"
#include "editor/dialogs/InteractionDlg.h"
#include "editor/dialogs/SoundActionsDlg.h"
#include "model/PageManager.h"
#include "platform/app/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDialog>

#include <cstdio>

namespace {

QString g_folder;

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void save(QWidget& widget, const QString& name)
{
    const QString path = QDir(g_folder).filePath(QStringLiteral("dialog-%1.png").arg(name));
    widget.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Every modal run: shown, photographed, cancelled.
class ShowingUi : public app::RecordingUi {
public:
    int runModal(QDialog& dialog) override
    {
        dialog.show();
        settle();
        save(dialog, dialog.objectName());
        dialog.hide();
        return app::IDCANCEL;
    }
};

CGraphicObject& add(CPage& page, std::int32_t kind, const std::string& label)
{
    page.m_pObjects.push_back(std::make_unique<CGraphicObject>());
    CGraphicObject& o = *page.m_pObjects.back();
    o.m_nKind = kind;
    o.m_strLabel = label;
    o.m_rect = {10, 20, 110, 70};
    return o;
}

void showPopup()
{
    QWidget host;
    host.setGeometry(200, 200, 220, 60);
    CColourPicker picker(&host);
    picker.setGeometry(10, 10, 60, 20);
    picker.PreSubclassWindow();
    picker.setText(QStringLiteral("Color"));
    picker.SetColour(RGB(0, 0, 255));
    host.show();
    settle();
    save(host, QStringLiteral("colour-picker"));
    picker.click();
    CColourPickerPopup* popup = picker.Popup();
    popup->MoveHighlight(20);
    settle();
    save(*popup, QStringLiteral("colour-picker-popup"));
    popup->FinishSelection(false);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);
    app::AppServices services;
    services.ui = std::make_unique<ShowingUi>();
    app::installServices(std::move(services));
    installEditorDialogs();

    CPageManager manager;
    CPage& page = *manager.m_pPages.emplace_back(std::make_unique<CPage>());
    CGraphicObject& text = add(page, KIND_TEXT, "Title");
    text.m_strText = "Welcome to the tour\r\nPress Next to begin";
    text.m_bActions = 1;
    text.m_crColour = {RGB(0, 0, 128), RGB(200, 0, 0), RGB(0, 128, 0)};
    add(page, KIND_RECTANGLE, "Panel").m_crColour = {RGB(255, 255, 224), RGB(0, 0, 0), 0};
    add(page, KIND_PARAGRAPH, "Story").m_strText = "Once upon a time\r\nthere was a page.";
    add(page, KIND_HOTSPOT, "Area");
    add(page, KIND_TEXTBUTTON, "Next").m_strText = "Next >";
    add(page, KIND_LINE, "Rule").m_rect = {-10, 40, 300, 44};
    add(page, KIND_METAFILE, "Drawing");
    CGraphicObject& clone = add(page, KIND_BITMAP, "Copy");
    clone.m_bClone = 1;
    clone.m_strText = "Logo";
    add(page, KIND_VIDEO, "Intro movie");
    CGraphicObject& group = add(page, KIND_GROUP, "Menu");
    group.m_members = {"Next", "Area", "Title"};
    for (const auto& object : page.m_pObjects)
        object->EditProperties(nullptr, &page);

    CInteractionDlg interaction;
    interaction.m_pPage = &page;
    interaction.m_nOverAction = 0;
    interaction.m_strOverTarget = "Panel";
    interaction.m_nAction1 = 1;
    interaction.m_strTarget1 = "Intro movie";
    interaction.m_nAction2 = 9;
    interaction.DoModal();
    CExternalCommandDlg command;
    command.m_nCommand = 1;
    command.m_strCommand = "<SrcDir>\\Install\\setup.exe";
    command.DoModal();
    CSoundActionsDlg sounds;
    sounds.m_strOverSound = "<SrcDir>\\sounds\\over.wav";
    sounds.m_strClickSound = "CD:2";
    sounds.DoModal();

    ProjectSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.title = "Welcome !";
    EditorDialogs::editProjectSettings(settings, manager);
    page.m_strName = "Page 1";
    page.m_strWave = "<SrcDir>\\music\\theme.wav";
    page.EditProperties(nullptr, false);
    manager.MasterPage().EditProperties(nullptr, false);
    showPopup();
    removeEditorDialogs();
    return 0;
}
