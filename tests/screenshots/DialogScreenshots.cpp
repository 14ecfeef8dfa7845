// Shows every dialog of the editor on a real display and writes a picture
// of each, dialog-<template>.png, into the folder named on the command
// line, so a person can look at them:
//
//     Xvfb :17 -screen 0 1280x1024x24 &
//     DISPLAY=:17 build/tests/dialog_screenshots build/screenshots

#include "MciVideoTestAvi.h"

#include "editor/controls/ColourPicker.h"
#include "editor/controls/ColourPickerPopup.h"
#include "editor/dialogs/CombineDlg.h"
#include "editor/dialogs/EditorDialogs.h"
#include "editor/dialogs/ExternalCommandDlg.h"
#include "editor/dialogs/InteractionDlg.h"
#include "editor/dialogs/ShadowGlowDlg.h"
#include "editor/dialogs/SoundActionsDlg.h"
#include "model/PageManager.h"
#include "platform/services/AppServices.h"
#include "platform/services/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

using namespace editor;
using namespace model;

namespace {

// Builds sample objects in memory, opens the editor's dialogs on them and saves a picture of each
// without waiting for a user. The dialogs opened through EditProperties or DoModal reach
// ShowingUi::runModal, which shows, saves and cancels them, so main simply walks from one to the
// next. The colour picker and its popup are no modal runs, so showPopup saves them itself. The
// folder must be set and created, and the services and dialogs installed, before the first one
// opens.
QString g_folder;

// Keeps handling events for 300 ms of real time, because one pass may return before the window has
// been exposed and painted. Each picture therefore costs at least that long.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The pictures, buttons and video dialogs go by name.
QString pictureName(const QString& objectName)
{
    // The keys are the object names the dialogs carry; a name not listed here is used unchanged.
    // For example, 150 ends up as dialog-shadow-glow.png.
    static const std::map<QString, QString> names{
        {QStringLiteral("148"), QStringLiteral("bitmap")},
        {QStringLiteral("138"), QStringLiteral("bitmap-button")},
        {QStringLiteral("193"), QStringLiteral("video")},
        {QStringLiteral("192"), QStringLiteral("video-import")},
        {QStringLiteral("150"), QStringLiteral("shadow-glow")},
        {QStringLiteral("203"), QStringLiteral("combine")},
    };
    const auto it = names.find(objectName);
    return it == names.end() ? objectName : it->second;
}

// The file name depends on the given name alone, so a second picture under the same name replaces
// the first.
void save(QWidget& widget, const QString& name)
{
    const QString path = QDir(g_folder).filePath(QStringLiteral("dialog-%1.png").arg(name));
    widget.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Every modal run: shown, photographed, cancelled.
class ShowingUi : public app::RecordingUi {
public:
    // Uses show() rather than exec(), which would wait for someone to close the dialog. The object
    // name must be set by now, since it names the picture. Returning IDCANCEL tells the caller
    // that nothing was accepted.
    int runModal(QDialog& dialog) override
    {
        dialog.show();
        settle();
        save(dialog, pictureName(dialog.objectName()));
        dialog.hide();
        return app::IDCANCEL;
    }
};

// The returned reference stays valid while more objects are added: the vector may move its
// unique_ptrs, but not the objects they own. The default rectangle is 100 by 50.
CGraphicObject& add(CPage& page, std::int32_t kind, const std::string& label)
{
    page.m_pObjects.push_back(std::make_unique<CGraphicObject>());
    CGraphicObject& o = *page.m_pObjects.back();
    o.m_nKind = kind;
    o.m_strLabel = label;
    o.m_rect = {10, 20, 110, 70};
    return o;
}

// A QImage as an RgbBuffer.
std::vector<std::uint8_t> rgbOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> out;
    // Copied row by row because QImage pads each scan line to a multiple of four bytes. The result
    // has no padding and holds width * height * 3 bytes; a 30 pixel row gives 90 bytes, not 92.
    for (int y = 0; y < rgb.height(); ++y)
        out.insert(out.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    return out;
}

// A landscape: sky, sun and hills.
QImage landscape(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(200, 225, 250));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(w * 0.72, h * 0.3), w * 0.1, w * 0.1);
    p.setBrush(QColor(60, 150, 70));
    // The hills are ellipses that reach past the edges, so only their tops show. At 160 x 120 this
    // one runs from y = 66 to 162 and is cut off at 120.
    p.drawEllipse(QRectF(-w * 0.2, h * 0.55, w * 0.9, h * 0.8));
    p.setBrush(QColor(40, 120, 55));
    p.drawEllipse(QRectF(w * 0.35, h * 0.62, w * 0.9, h * 0.8));
    return image;
}

// A soft round alpha map.
QImage roundMap(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Beyond the radius the last colour continues, so the corners stay black. With side 120 the
    // radius is 60 and the grey stop lies 36 pixels from the centre.
    QRadialGradient glow(side / 2.0, side / 2.0, side / 2.0);
    glow.setColorAt(0, Qt::white);
    glow.setColorAt(0.6, QColor(200, 200, 200));
    glow.setColorAt(1, Qt::black);
    p.fillRect(image.rect(), glow);
    return image;
}

// A rounded button face with its caption, on a key-coloured ground.
QImage buttonFace(const QColor& face, int dx)
{
    QImage image(96, 32, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    // Smoothed edges would mix the face with the ground, and the mixed pixels would no longer
    // equal the key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(30, 30, 60));
    p.setBrush(face);
    // Face and caption move together by dx. With dx = 1 the outline ends at 1 + 1 + 92 = 94, still
    // inside the 96 pixels.
    p.drawRoundedRect(QRect(1 + dx, 1, 92, 28), 9, 9);
    p.setPen(Qt::white);
    p.drawText(QRect(dx, 0, 96, 30), Qt::AlignCenter, QStringLiteral("Next >"));
    return image;
}

// Adds its three objects to the caller's page and opens each at once. The folder must exist
// already, as the clip is written into it.
void showPictureDialogs(CPage& page, const QString& folder)
{
    CGraphicObject& bitmap = *page.m_pObjects.emplace_back(std::make_unique<CGraphicObject>());
    bitmap.m_nKind = KIND_BITMAP;
    bitmap.m_strLabel = "Landscape";
    // The width and height must match the picture the bytes came from, since the byte vector
    // carries no size of its own.
    bitmap.SetImage(0, 160, 120, rgbOf(landscape(160, 120)));
    bitmap.SetImage(2, 120, 120, rgbOf(roundMap(120)));
    bitmap.m_rect = {10, 10, 170, 130};
    bitmap.m_bAlpha = 1;
    bitmap.m_dOpacity = 0.9;
    bitmap.m_bActions = 1;
    bitmap.EditProperties(nullptr, &page);

    CGraphicObject& button = *page.m_pObjects.emplace_back(std::make_unique<CGraphicObject>());
    button.m_nKind = KIND_BITMAPBUTTON;
    button.m_strLabel = "NextButton";
    button.SetImage(0, 96, 32, rgbOf(buttonFace(QColor(50, 90, 170), 0)));
    button.SetImage(1, 96, 32, rgbOf(buttonFace(QColor(70, 130, 230), 0)));
    button.SetImage(2, 96, 32, rgbOf(buttonFace(QColor(30, 60, 120), 1)));
    button.m_bTransparent = {1, 1, 1};
    // The same colour that buttonFace() fills its ground with; change both together, or the ground
    // no longer matches the key.
    button.m_crColour = {RGB(255, 0, 255), RGB(255, 0, 255), RGB(255, 0, 255)};
    button.m_ptOffset = {win::Point{0, 0}, win::Point{1, 1}};
    button.m_rect = {200, 200, 296, 232};
    button.EditProperties(nullptr, &page);

    kvvideo::AviSpec spec;
    spec.width = 240;
    spec.height = 160;
    spec.frames = 4;
    const QString clip = QDir(folder).filePath(QStringLiteral("clip.avi"));
    kvvideo::writeAvi(clip, spec);
    CGraphicObject& video = *page.m_pObjects.emplace_back(std::make_unique<CGraphicObject>());
    video.m_nKind = KIND_VIDEO;
    video.m_strLabel = "Tour video";
    // This is not the clip written above, which only captureVideoStill() below reads.
    video.m_strText = "<SrcDir>\\media\\tour.avi";
    video.m_nVideoSpeed = 1000;
    video.m_nStyle = 1;
    video.SetImage(0, 160, 120, rgbOf(landscape(160, 120)));
    video.EditProperties(nullptr, &page);
    VideoStill still;
    propertyDialogs()->captureVideoStill(clip, still);

    CShadowGlowDlg shadow;
    shadow.m_nOffsetX = 3;
    shadow.m_nOffsetY = 3;
    shadow.m_nOpacity = 255;
    shadow.m_nWidth = 20;
    shadow.m_nType = CShadowGlowDlg::Average;
    shadow.m_strLabel = "Landscape_DropSh";
    shadow.m_bGroup = 1;
    shadow.m_crColour = RGB(255, 0, 0);
    shadow.DoModal();

    // The dialog gets a bare pointer to these bytes, so they are kept in a named vector that
    // outlives DoModal(); a temporary would be gone before the dialog drew it.
    const std::vector<std::uint8_t> page640 = rgbOf(landscape(640, 480));
    CCombineDlg combine;
    combine.m_pImage = page640.data();
    combine.m_nImageWidth = 640;
    combine.m_nImageHeight = 480;
    combine.DoModal();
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
    // click() returns with the popup open instead of waiting for a choice, so the popup can be
    // fetched, highlighted and photographed here. It is finished while the picker and host still
    // exist.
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
    // Saving a picture does not create folders, so the whole path is made first.
    QDir().mkpath(g_folder);
    app::AppServices services;
    // Must be installed before the first dialog runs, or that run would not come to ShowingUi.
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
    // Starts left of the page, which gives the dialog a negative coordinate and a size of 310 by
    // 4.
    add(page, KIND_LINE, "Rule").m_rect = {-10, 40, 300, 44};
    add(page, KIND_METAFILE, "Drawing");
    CGraphicObject& clone = add(page, KIND_BITMAP, "Copy");
    clone.m_bClone = 1;
    clone.m_strText = "Logo";
    add(page, KIND_VIDEO, "Intro movie");
    CGraphicObject& group = add(page, KIND_GROUP, "Menu");
    // Members are given by label, and the loop below uses what FindObjectByLabel() returns without
    // a check, so all three objects must already be on the page.
    group.m_members = {"Next", "Area", "Title"};
    // The depth the "Objects" bar gives the members of the expanded group.
    for (const std::string& member : group.m_members)
        page.FindObjectByLabel(member)->m_nListIndent = 1;
    // No object may be added or removed while this loop walks the list. The objects of
    // showPictureDialogs() come later and are opened there.
    for (const auto& object : page.m_pObjects)
        object->EditProperties(nullptr, &page);

    CInteractionDlg interaction;
    interaction.m_pPage = &page;
    interaction.m_nOverAction = 0;
    // The targets are labels of objects added to the page above.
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
    settings.m_nWidth = 640;
    settings.m_nHeight = 480;
    settings.m_strTitle = "Welcome !";
    EditorDialogs::editProjectSettings(settings, manager);
    page.m_strName = "Page 1";
    page.m_strWave = "<SrcDir>\\music\\theme.wav";
    page.EditProperties(nullptr, false);
    manager.MasterPage().EditProperties(nullptr, false);
    showPopup();
    // Declared here so that the folder with the clip lasts through the call; it is deleted when
    // main ends.
    QTemporaryDir media;
    showPictureDialogs(page, media.path());
    // Done while the application object still exists, as that is the last local to be destroyed.
    removeEditorDialogs();
    return 0;
}
