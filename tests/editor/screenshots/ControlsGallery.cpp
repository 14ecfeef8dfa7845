// Shows each of the editor's controls and small windows on the display the
// environment names and writes what the screen shows to PNG files in the
// folder given as the first argument: a person looks at them. Not a test.

#include "editor/controls/Bubble.h"
#include "editor/controls/ImagePreview.h"
#include "editor/controls/ObjectListBox.h"
#include "editor/controls/ProgressDlg.h"
#include "editor/controls/ResizableBar.h"
#include "editor/controls/SplashWindow.h"
#include "editor/dialogs/AboutBoxDlg.h"
#include "editor/dialogs/CommentDlg.h"
#include "editor/dialogs/TipOfTheDayDlg.h"
#include "editor/resources/ControlIds.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace editor;
using namespace model;

namespace {

// Filled by main from the first argument, or with "screenshots", before the first picture is
// taken, and read by shoot for each file name. The pictures share one path: main puts a widget on
// the screen, the event loop runs for a while, and shoot grabs an area of the primary screen, so
// whatever lies over or beside the widget is in the picture too.
QString g_folder;

// Runs the event loop while it waits, where a plain sleep would leave paint, layout and timer
// events pending and the screen out of date.
void settle(int ms = 250)
{
    QTest::qWait(ms);
}

// The area is in screen coordinates, because window id 0 stands for the whole screen. What is to
// be seen must therefore be visible and uncovered when this is called.
void shoot(const QString& name, const QRect& area)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    shot.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Takes a top-level window: frameGeometry is then in screen coordinates and includes the title bar
// and borders. The margin is added on all four sides, so a frame of 200 by 100 with a margin of 2
// gives a picture of 204 by 104.
void shootWindow(const QString& name, QWidget& window, int margin = 0)
{
    settle();
    shoot(name, window.frameGeometry().adjusted(-margin, -margin, margin, margin));
}

// A pretend page behind the balloon and the progress window.
class PagePainter : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        // Leaves a grey border of 40 at the sides and 30 above and below: a widget of 800 by 600
        // gets a page of 720 by 540.
        const QRect page(40, 30, width() - 80, height() - 60);
        p.fillRect(page, Qt::white);
        // The box ends at the middle of the page in both directions and starts 30 in from its top
        // left corner. On a page of 720 by 540 it measures 330 by 240, and the text below starts
        // 20 under its lower edge.
        p.fillRect(page.adjusted(30, 30, -page.width() / 2, -page.height() / 2), QColor(70, 130, 180));
        p.setPen(Qt::black);
        p.drawText(page.adjusted(30, page.height() / 2 + 20, -30, -20), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Welcome to the tour"));
    }
};

// The caller owns the result and must keep it for as long as a list box holds the bare pointer to
// it.
std::unique_ptr<CGraphicObject> shape(std::int32_t kind, COLORREF fill, COLORREF line)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = kind;
    object->m_crColour = {fill, line, 0};
    object->m_nStyle = 0;
    return object;
}

// A bar like the page list: one icon per page.
class PagesBar : public CResizableBar {
public:
    // Null until OnCreate has run; afterwards the client area owns it as its parent.
    QListWidget* list = nullptr;

protected:
    int OnCreate() override
    {
        list = new QListWidget(ClientArea());
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::LeftToRight);
        list->setIconSize(QSize(32, 32));
        list->setGridSize(QSize(80, 58));
        QImage icon(32, 32, QImage::Format_RGB32);
        for (int i = 0; i < 5; ++i) {
            // One image is painted over again for each page, and fromImage gives each item a
            // pixmap of its own. Row 1 swaps the two colours, so "Page 2" is blue with a white
            // bar.
            icon.fill(i == 1 ? QColor(70, 130, 180) : Qt::white);
            QPainter p(&icon);
            p.setPen(QColor(90, 90, 90));
            // With a pen one pixel wide, drawRect reaches one pixel past the given width and
            // height. Asking for 31 by 31 keeps the right and lower lines inside the 32 by 32
            // image.
            p.drawRect(icon.rect().adjusted(0, 0, -1, -1));
            p.fillRect(6, 6, 20, 4, i == 1 ? Qt::white : QColor(70, 130, 180));
            // Painting must be finished before the image is read on the next line; the painter's
            // destructor would run only at the end of the pass.
            p.end();
            list->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(icon)), QStringLiteral("Page %1").arg(i + 1)));
        }
        list->setCurrentRow(1);
        return 0;
    }
    // Keeps 5 pixels free on all sides: a client area of 220 by 110 gives the list 210 by 100.
    void OnSize(int cx, int cy) override { list->setGeometry(5, 5, cx - 10, cy - 10); }
};

// A bar like the object list: a list of objects over a preview strip.
class GalleryBar : public CResizableBar {
public:
    // The three children are null until OnCreate has run, so main touches them only after Create.
    CObjectListBox* list = nullptr;
    CImagePreview* preview = nullptr;
    QPushButton* strip = nullptr;

protected:
    int OnCreate() override
    {
        list = new CObjectListBox(ClientArea());
        preview = new CImagePreview(ClientArea());
        preview->setFrameStyle(QFrame::Box | QFrame::Plain);
        strip = new QPushButton(ClientArea());
        strip->setEnabled(false);
        return 0;
    }
    // The preview and the strip are placed from the bottom and keep their heights, while the list
    // takes the rest. With cy = 400 the list spans 5 to 245, the preview 250 to 375 and the strip
    // 380 to 390. Below a height of 160 nothing is left for the list.
    void OnSize(int cx, int cy) override
    {
        list->setGeometry(5, 5, cx - 10, cy - 160);
        strip->setGeometry(5, cy - 20, cx - 10, 10);
        preview->setGeometry(5, cy - 150, cx - 10, 125);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);
    if (argc > 2)
        CTipOfTheDayDlg::SetTipsFilePath(QString::fromLocal8Bit(argv[2]));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    // The splash screen.
    CSplashWindow::AllowSplash(true);
    CSplashWindow::ShowSplash(nullptr);
    // Without an instance the picture and both waits are skipped.
    if (CSplashWindow* splash = CSplashWindow::Instance()) {
        QTest::qWait(150);
        shoot(QStringLiteral("splash"), splash->geometry());
        QTest::qWait(800);
    }

    // A main window with the resizable bars.
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Korvantis"));
    frame.menuBar()->addMenu(QStringLiteral("&File"));
    frame.menuBar()->addMenu(QStringLiteral("&Edit"));
    frame.menuBar()->addMenu(QStringLiteral("&View"));
    frame.setCentralWidget(new PagePainter);
    frame.setGeometry(60, 40, 1000, 700);
    // Both bars live on the stack but become children of the frame. Declared after it, they are
    // destroyed before it and leave its list of children; in the other order the frame would
    // delete them itself.
    GalleryBar objects;
    objects.Create(&frame, QSize(190, 250), 0xE821);
    objects.setWindowTitle(QStringLiteral("Objects"));
    PagesBar pages;
    pages.Create(&frame, QSize(220, 110), 0xE823);
    pages.setWindowTitle(QStringLiteral("Pages"));
    frame.addDockWidget(Qt::RightDockWidgetArea, &objects);
    frame.addDockWidget(Qt::BottomDockWidgetArea, &pages);

    std::vector<std::unique_ptr<CGraphicObject>> shapes;
    shapes.push_back(shape(KIND_RECTANGLE, RGB(70, 130, 180), RGB(20, 40, 80)));
    shapes.push_back(shape(KIND_CIRCLE, RGB(240, 146, 48), RGB(120, 60, 10)));
    shapes.push_back(shape(KIND_RECTANGLE, RGB(92, 168, 90), RGB(30, 80, 30)));
    // The list gets bare pointers and shapes keeps the ownership, so the objects must outlive any
    // drawing of the list. The index AddString returns ties each pointer to its row.
    for (std::size_t i = 0; i < shapes.size(); ++i)
        objects.list->SetItemDataPtr(objects.list->AddString(QString::number(i)), shapes[i].get());
    objects.list->SetCurSel(1);
    std::vector<std::uint8_t> picture(160 * 90 * 3);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x) {
            // Three bytes for each pixel and no padding between rows: pixel (10, 2) starts at (2 *
            // 160 + 10) * 3 = 990. The values stay within 40 to 199, 80 to 169 and 121 to 200, so
            // the casts cut nothing off.
            std::uint8_t* p = &picture[std::size_t(y * 160 + x) * 3];
            p[0] = std::uint8_t(40 + x);
            p[1] = std::uint8_t(80 + y);
            p[2] = std::uint8_t(200 - x / 2);
        }
    // The preview points into the vector, which must not be resized from here on.
    objects.preview->m_pImage = picture.data();
    objects.preview->m_nWidth = 160;
    objects.preview->m_nHeight = 90;
    frame.show();
    settle(500);
    shootWindow(QStringLiteral("docking-bars"), frame);

    // The band while the right bar's edge is dragged.
    if (QWidget* edge = objects.findChild<QWidget*>(QStringLiteral("sizingEdge"))) {
        // The picture of the band has to be taken between press and release, while the drag is
        // still going on. The release uses the same offset as the move, 80 pixels to the left.
        const QPoint start = edge->rect().center();
        QTest::mousePress(edge, Qt::LeftButton, {}, start);
        QTest::mouseMove(edge, start + QPoint(-80, 0));
        settle();
        shootWindow(QStringLiteral("docking-bar-sizing"), frame);
        QTest::mouseRelease(edge, Qt::LeftButton, {}, start + QPoint(-80, 0));
        settle(400);
        shootWindow(QStringLiteral("docking-bar-sized"), frame);
    }

    // The hint balloon over the page.
    CBubble bubble;
    bubble.Create(&frame);
    bubble.m_bRollOpen = true;
    // Show takes screen coordinates, so the point on the page is mapped first.
    const QPoint at = frame.centralWidget()->mapToGlobal(QPoint(260, 120));
    bubble.Show(at.x(), at.y(), QStringLiteral("Drop shadow added.\nUse Undo to take it away again."));
    settle(400);
    // The area starts 60 left of and 40 above the point and is larger than the balloon by twice
    // that: a balloon of 200 by 50 gives a picture of 320 by 130.
    shoot(QStringLiteral("bubble"), QRect(at - QPoint(60, 40), QSize(bubble.width() + 120, bubble.height() + 80)));
    bubble.Hide();

    // The progress window over the disabled main window.
    {
        CProgressDlg progress;
        progress.SetRange(0, 120);
        progress.Create(nullptr);
        progress.SetPos(45);
        settle(400);
        progress.SetPos(45);
        // Grabs the frame's area of the screen, and with it the part of the progress window that
        // lies over it.
        shootWindow(QStringLiteral("progress-over-frame"), frame);
        shootWindow(QStringLiteral("progress"), progress, 1);
        progress.DestroyWindow();
    }

    // Floating.
    pages.setFloating(true);
    // A floating dock widget is a window of its own, so move takes a screen position here.
    pages.move(screen.center() - QPoint(150, 80));
    settle(400);
    shootWindow(QStringLiteral("docking-bar-floating"), pages, 2);
    // Clears the screen, so that neither window shows behind the dialogs or in their one pixel
    // margin.
    frame.hide();
    pages.hide();

    {
        CTipOfTheDayDlg tip;
        tip.show();
        // Puts the middle of the dialog on the middle of the screen. On a screen of 1280 by 1024 a
        // dialog of 400 by 300 goes to (639 - 199, 511 - 149) = (440, 362). It is shown first,
        // because a dialog may get its size from its layout only then.
        tip.move(screen.center() - tip.rect().center());
        shootWindow(QStringLiteral("tip-of-the-day"), tip, 1);
    }
    {
        CAboutBoxDlg about;
        about.show();
        about.move(screen.center() - about.rect().center());
        shootWindow(QStringLiteral("about"), about, 1);
    }
    {
        CCommentDlg comment;
        comment.Create();
        comment.setContents("Check that the sound on page 2 plays once.\r\nThe closing page still needs a picture.", true);
        comment.show();
        shootWindow(QStringLiteral("comment"), comment, 1);
    }
    return 0;
}
