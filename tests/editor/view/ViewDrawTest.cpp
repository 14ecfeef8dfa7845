// The view's coordinates and drawing: centring, scroll range, frame,
// shadow, caption, tracker, rulers, master pages, the shape outline,
// printing and the repaint of re-fitted texts.

#include "ViewTestSupport.h"

#include "platform/gdi/DeviceContext.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <string>

using namespace model;

using editor::CBrimletView;

namespace {

using viewtest::ViewTest;

// One character per pixel: '#' black, 'g' grey 128, 'n' navy, '.' white,
// 'l' light grey 192, '?' anything else.
std::string pixelMap(const QImage& image, int left, int top, int width, int height)
{
    // Alpha is masked off, so just the RGB value picks the character. Each row ends in a newline,
    // which makes a row of the map width + 1 characters long; tests that index into the map rely
    // on that. The caller keeps the rectangle inside the image, as nothing here clips it.
    std::string map;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            switch (image.pixel(x, y) & 0xFFFFFF) {
            case 0x000000: map += '#'; break;
            case 0x808080: map += 'g'; break;
            case 0x000080: map += 'n'; break;
            case 0xFFFFFF: map += '.'; break;
            case 0xC0C0C0: map += 'l'; break;
            default: map += '?'; break;
            }
        }
        map += '\n';
    }
    return map;
}

// The expected numbers in these tests rest on a page of 400 x 250 pixels, unless a test changes
// the document's size itself.
class ViewDraw : public ViewTest {
protected:
    // The view's pixels around a page point.
    std::string mapAt(int x, int y, int width, int height)
    {
        // Points outside the page work too: -2 is two pixels left of or above it, which is how the
        // frame and the shadow are reached.
        const QPoint p = at(x, y);
        return pixelMap(view->ScreenImage(), p.x(), p.y(), width, height);
    }
    void resizeClient(int width, int height)
    {
        // The resize is delivered before this returns, because the view works out its origin and
        // scroll range then. Reading either one earlier could give the values of the former size.
        view->setFixedSize(width, height);
        QApplication::processEvents();
    }
};

TEST_F(ViewDraw, APageSmallerThanTheWindowIsCentredWithTheOddPixelRightAndBelow)
{
    // The origin is half the spare room, rounded down. For 601 x 401 the spare is 201 and 151,
    // which gives {100, 75} and leaves the odd pixel on the far side. For 401 x 252 it is 1 and 2,
    // which gives {0, 1}.
    struct Row {
        const char* name;
        int width, height;
        win::Point origin;
    };
    const Row rows[] = {
        {"even spare", 600, 400, {100, 75}},
        {"odd spare", 601, 401, {100, 75}},
        {"one pixel spare", 401, 252, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resizeClient(row.width, row.height);
        EXPECT_EQ(view->m_ptOrigin, row.origin);
        // Page and client coordinates differ by the origin alone, so the two conversions undo each
        // other. The next checks go the other way, once for a point and once for a rectangle.
        EXPECT_EQ(view->PageToClient({0, 0}), (win::Point{row.origin.x, row.origin.y}));
        EXPECT_EQ(view->ClientToPage({row.origin.x + 7, row.origin.y + 3}), (win::Point{7, 3}));
        EXPECT_EQ(view->ClientRectToPage({row.origin.x, row.origin.y, row.origin.x + 10, row.origin.y + 10}),
                  (win::Rect{0, 0, 10, 10}));
    }
}

TEST_F(ViewDraw, ALargerPageScrollsExactlyToItsEdges)
{
    // The size has to be set before the resize, since the scroll range is taken from the document
    // at that moment.
    doc->m_nWidth = 1000;
    doc->m_nHeight = 800;
    resizeClient(500, 300);
    const QScrollBar* h = view->horizontalScrollBar();
    const QScrollBar* v = view->verticalScrollBar();
    EXPECT_EQ(view->m_ptOrigin, (win::Point{0, 0}));
    // The range is measured against the viewport and not against 500 x 300, since scroll bars may
    // take part of the window. Maximum plus visible width is the page width, so scrolling to the
    // end leaves no spare column and hides none.
    EXPECT_EQ(h->maximum() + view->viewport()->width(), 1000);
    EXPECT_EQ(v->maximum() + view->viewport()->height(), 800);
    view->horizontalScrollBar()->setValue(h->maximum());
    // Scrolled to the end, the last visible column is page column 999, the last of 0 to 999. An
    // error of one in the range would show here as 998 or 1000.
    EXPECT_EQ(view->ClientToPage({view->viewport()->width() - 1, 0}).x, 999);
}

TEST_F(ViewDraw, AChangedPageSizeReachesTheScrollRangeOnlyAtTheNextResize)
{
    // The page is still 400 wide here and fits in 500, so the range starts at 0 and the later zero
    // shows that repainting alone did not update it.
    resizeClient(500, 300);
    doc->m_nWidth = 1000;
    view->Invalidate();
    QApplication::processEvents();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    // One pixel more is enough. Asking for the same size again would cause no resize, and the
    // range would stay as it was.
    resizeClient(501, 300);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ViewDraw, FrameAndShadowBesideThePage)
{
    // The bottom-right corner: page pixels, the white gap column, the black
    // frame one pixel out and the grey shadow 3 pixels wide.
    EXPECT_EQ(mapAt(399, 249, 7, 7), "..#ggg.\n"
                                     "..#ggg.\n"
                                     "###ggg.\n"
                                     "gggggg.\n"
                                     "gggggg.\n"
                                     "gggggg.\n"
                                     ".......\n");
    // The top-right corner: the shadow starts 5 pixels down.
    EXPECT_EQ(mapAt(399, -2, 7, 8), ".......\n"
                                    "###....\n"
                                    "..#....\n"
                                    "..#....\n"
                                    "..#....\n"
                                    "..#....\n"
                                    "..#....\n"
                                    "..#ggg.\n");
    // The top-left corner.
    EXPECT_EQ(mapAt(-2, -2, 4, 4), "....\n"
                                   ".###\n"
                                   ".#..\n"
                                   ".#..\n");
}

TEST_F(ViewDraw, TheCaptionHangsFromItsTopUnderThePage)
{
    const QImage screen = view->ScreenImage();
    const QPoint origin = at(0, 0);
    // Stays -1 if no navy pixel turns up, and then the lower bound below fails. The inner break
    // ends one row; the outer loop stops through its own condition. The row is counted from the
    // top of the page, not of the window.
    int firstNavyRow = -1;
    for (int y = origin.y() + 250; y < origin.y() + 300 && firstNavyRow < 0; ++y) {
        for (int x = origin.x() + 20; x < origin.x() + 200; ++x) {
            if ((screen.pixel(x, y) & 0xFFFFFF) == 0x000080) {
                firstNavyRow = y - origin.y();
                break;
            }
        }
    }
    // Drawn at h + 5 from its top: the glyphs start a few pixels below.
    EXPECT_GE(firstNavyRow, 255);
    EXPECT_LE(firstNavyRow, 260);
}

TEST_F(ViewDraw, TheTrackerOutlineAndItsHandles)
{
    view->SetTracker({100, 50, 140, 70}, CBrimletView::kTrackerStyle);
    view->Invalidate();
    // Seven pixels and a newline make eight characters per row, so offset 9 is column 1 of row 1,
    // 17 is column 1 of row 2 and 41 is column 1 of row 5. The handle fills columns and rows 1 to
    // 4, and row 5 is already white.
    const std::string corner = mapAt(100, 50, 7, 7);
    // The handle square one pixel inside the corner of the outline.
    EXPECT_EQ(corner.substr(9, 5), "####.");
    EXPECT_EQ(corner.substr(17, 5), "####.");
    EXPECT_EQ(corner.substr(41, 5), ".....");
    // The middle handles of the top side and of the left side.
    const std::string top = mapAt(118, 51, 6, 4);
    EXPECT_EQ(top, ".####.\n.####.\n.####.\n.####.\n");
    const std::string left = mapAt(101, 59, 4, 4);
    EXPECT_EQ(left, "####\n####\n####\n####\n");
    // The dotted outline: only navy and white along the top edge between
    // handles, with both present.
    const std::string edge = mapAt(106, 50, 10, 1);
    EXPECT_NE(edge.find('n'), std::string::npos) << edge;
    // The newline belongs to the allowed set because the map ends its single row with one.
    EXPECT_EQ(edge.find_first_not_of("n.\n"), std::string::npos) << edge;

    view->SetTracker({100, 50, 140, 70}, CBrimletView::kTextTrackerStyle);
    view->Invalidate();
    // The same corner as before, now white: this style has no handle there.
    EXPECT_EQ(mapAt(101, 51, 4, 4), "....\n....\n....\n....\n");
}

TEST_F(ViewDraw, RulersTickEveryFivePagePixels)
{
    command(editor::ID_VIEW_RULERS);
    EXPECT_EQ(commandUi(editor::ID_VIEW_RULERS).check(), 1);
    const QImage screen = view->ScreenImage();
    // Walks a straight line through the picture and counts black pixels. With a step of one pixel
    // along a row that crosses the ticks, each one-pixel tick counts once.
    const auto blacks = [&](int x0, int y0, int dx, int dy, int steps) {
        int n = 0;
        for (int i = 0; i < steps; ++i)
            n += (screen.pixel(x0 + dx * i, y0 + dy * i) & 0xFFFFFF) == 0 ? 1 : 0;
        return n;
    };
    // Along the top: 81 ticks for a 400-pixel page, every other one long.
    EXPECT_EQ(blacks(0, 12, 1, 0, screen.width()), 81);
    // Row 7 is reached by the long ticks alone. They are numbers 0, 2, ... 80 of the 81, which
    // makes 41.
    EXPECT_EQ(blacks(0, 7, 1, 0, screen.width()), 41);
    // The first tick, at the page's left edge, is long.
    EXPECT_EQ((screen.pixel(at(0, 0).x(), 7) & 0xFFFFFF), 0u);
    // The black line in row 15 closes the top ruler and runs through the corner where the two
    // rulers meet.
    EXPECT_EQ(pixelMap(screen, 0, 15, 16, 1), std::string(16, '#') + "\n");
    // Down the left: 51 ticks for 250 pixels.
    EXPECT_EQ(blacks(12, 16, 0, 1, screen.height() - 16), 51);
    EXPECT_EQ(blacks(7, 16, 0, 1, screen.height() - 16), 26);
    // A row between two ticks: light grey ruler in columns 0 to 14 and its black edge in column
    // 15.
    EXPECT_EQ(pixelMap(screen, 0, 101, 16, 1), "lllllllllllllll#\n");

    // The same command switches the rulers off again, and their pixels have to turn white.
    command(editor::ID_VIEW_RULERS);
    const QImage plain = view->ScreenImage();
    EXPECT_EQ(pixelMap(plain, 0, 12, 8, 1), "........\n");
}

TEST_F(ViewDraw, MasterPagesHaveTheirOwnAreaColourAndCaption)
{
    struct Row {
        const char* name;
        int command;
        QRgb area;
    };
    // The two modes tint the area in different colours, so a mix-up of the commands would fail
    // here.
    const Row rows[] = {
        {"master page", editor::ID_MASTER_PAGE, qRgb(192, 192, 205)},
        {"master top layer", editor::ID_MASTER_TOP_LAYER, qRgb(205, 192, 192)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        command(row.command);
        const QImage screen = view->ScreenImage();
        EXPECT_EQ(screen.pixel(5, 5), row.area);
        // Two caption lines: navy pixels below the first one.
        int navyRows = 0;
        // A row counts once however many navy pixels it has, so the total measures the height of
        // the lettering and not its amount. The rows looked at are 255 to 299, counted from the
        // top of the page.
        for (int y = at(0, 255).y(); y < at(0, 300).y(); ++y) {
            for (int x = at(20, 0).x(); x < at(200, 0).x(); ++x) {
                if ((screen.pixel(x, y) & 0xFFFFFF) == 0x000080) {
                    ++navyRows;
                    break;
                }
            }
        }
        EXPECT_GT(navyRows, 14);
        // Giving the command a second time leaves the mode, so the next row starts from the
        // ordinary page. The check after the loop relies on this as well.
        command(row.command);
    }
    EXPECT_EQ(view->ScreenImage().pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(ViewDraw, TheWindowShapeOutlineOnlyForACustomShape)
{
    doc->m_pageManager.m_shape = {{10, 10}, {200, 10}, {200, 100}};
    struct Row {
        const char* name;
        int standardWindow, customShape;
        bool drawn;
    };
    // The outline needs both conditions: a custom shape and no standard window. The second row has
    // the shape set and still draws nothing.
    const Row rows[] = {
        {"custom shape", 0, 1, true},
        {"standard window", 1, 1, false},
        {"no custom shape", 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The flags are written straight into the document, which tells the view nothing, so the
        // view is invalidated by hand.
        doc->m_bStandardWindow = row.standardWindow;
        doc->m_bCustomShape = row.customShape;
        view->Invalidate();
        // These ten pixels lie on the first side of the shape, from (10, 10) to (200, 10). One
        // navy pixel among them is enough, so the check does not depend on the pattern of the
        // line.
        EXPECT_EQ(mapAt(50, 10, 10, 1).find('n') != std::string::npos, row.drawn);
        // Open: nothing from the last point back to the first.
        EXPECT_EQ(mapAt(100, 55, 1, 1), ".\n");
    }
}

TEST_F(ViewDraw, PrintingMapsThePageOntoThePrintableWidth)
{
    auto dc = gdi::DeviceContext::createPrinter(4800, 6600, 600);
    ASSERT_NE(dc, nullptr);
    view->OnDraw(dc.get());
    // The page with its frame (one pixel outside) and its shadow (five
    // pixels right of it): 406 pixels across, in the sheet's proportion.
    EXPECT_EQ(dc->mapMode(), gdi::MM_ANISOTROPIC);
    // The window starts at the frame's left and top sides, at -1. It ends with the last shadow
    // column, 404, which makes 406 columns.
    EXPECT_EQ(dc->windowOrg(), (win::Point{-1, -1}));
    // The height follows from the sheet: 406 * 6600 / 4800 = 558.25, cut to 558. Both directions
    // then have nearly the same scale and the page is not distorted.
    EXPECT_EQ(dc->windowExt(), (win::Size{406, 558}));
    EXPECT_EQ(dc->viewportExt(), (win::Size{4800, 6600}));
    const QImage& sheet = dc->image();
    // Sends a page point through the mapping the view has left in the device context. A point that
    // falls off the sheet yields magenta, which matches none of the expected colours, so a clipped
    // edge fails instead of reading outside the image.
    const auto pixel = [&](int x, int y) {
        win::Point p{x, y};
        dc->lpToDp(&p, 1);
        return sheet.valid(p.x, p.y) ? sheet.pixel(p.x, p.y) & 0xFFFFFF : 0xFF00FFu;
    };
    // Each edge of the frame is on the sheet, and the shadow beside it.
    EXPECT_EQ(pixel(-1, 100), 0u);
    EXPECT_EQ(pixel(200, -1), 0u);
    EXPECT_EQ(pixel(401, 100), 0u);
    EXPECT_EQ(pixel(200, 251), 0u);
    // Column 404 is the last one of the shadow, so this also shows that the window's width cuts
    // nothing off.
    EXPECT_EQ(pixel(404, 100), 0x808080u);
    EXPECT_EQ(pixel(200, 100), 0xFFFFFFu);
}

TEST_F(ViewDraw, APrintedLineStaysWholeWhereTheSheetIsShownSmaller)
{
    page().AddLine(40, 40, 360, 200, RGB(0, 0, 0));
    // A sheet at the screen's resolution, shown at 60 % as a preview
    // shows it.
    constexpr QSize kSheet{767, 1097};
    constexpr double kZoom = 0.6;
    // 767 x 1097 at 0.6 gives an image of 460 x 658 pixels.
    QImage shown(int(kSheet.width() * kZoom), int(kSheet.height() * kZoom), QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        // The painter lives in this block so that it has finished with the image before the pixels
        // are read. Its scaling lets the view draw in sheet coordinates while the image receives
        // the reduced picture.
        QPainter painter(&shown);
        painter.scale(kZoom, kZoom);
        ASSERT_TRUE(view->PrintSheet(painter, kSheet, 96));
    }
    // The sheet maps 406 page pixels, from -1 on, across its width.
    const double scale = kSheet.width() / 406.0 * kZoom;
    // The + 1 accounts for the window starting at -1. The scale is about 1.1335, so page point
    // (40, 40) lands near (46.5, 46.5) and (360, 200) near (409.2, 227.8).
    const auto shownAt = [&](double x, double y) { return QPointF((x + 1) * scale, (y + 1) * scale); };
    const QPointF from = shownAt(40, 40);
    const QPointF to = shownAt(360, 200);
    int gaps = 0;
    // Walks the columns the line crosses, without its outermost pixels, where a soft end could
    // pass for a gap.
    for (int x = int(from.x()) + 1; x < int(to.x()) - 1; ++x) {
        const double y = from.y() + (x - from.x()) * (to.y() - from.y()) / (to.x() - from.x());
        // Takes the darkest of five pixels around the computed height, which allows for rounding.
        // One channel is enough because the line is black on white. A column whose darkest pixel
        // is 248 or more is as good as white: the line is missing there.
        int darkest = 255;
        for (int dy = -2; dy <= 2; ++dy)
            darkest = std::min(darkest, qGreen(shown.pixel(x, int(y) + dy)));
        if (darkest >= 248)
            ++gaps;
    }
    EXPECT_EQ(gaps, 0);
}

TEST_F(ViewDraw, PrintingAPageToAPdfFileGivesOneSheet)
{
    addRectangle({20, 20, 200, 120});
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    {
        // The writer goes out of scope before the file is opened, so what is read below is the
        // finished file.
        QPdfWriter printer(path);
        ASSERT_TRUE(view->PrintTo(printer));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so binary parts of the file cannot upset the
    // search.
    const QString pdf = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(pdf.startsWith(QStringLiteral("%PDF")));
    // Counts page objects. The [^s] leaves out the /Pages node, which is the page tree and not a
    // sheet.
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
}

TEST_F(ViewDraw, ATextThatReFitsWhenDrawnIsRepaintedAtItsOldAndNewPlace)
{
    CGraphicObject* text = page().AddText(50, 50);
    view->Invalidate();
    // Drawing is what fits the rectangle to the text, so one picture is made before the fitted
    // rectangle is read.
    view->ScreenImage();
    const win::Rect fitted = text->m_rect;
    // The text grows while its rectangle still has the old size, and only
    // that rectangle is repainted, as when a running page shows it.
    text->m_strText = "A caption much longer than the words it replaced";
    // Just the old rectangle is requested. The longer text reaches beyond it, so the view itself
    // has to add the new place while it draws.
    view->invalidate(fitted, true);
    const QImage partial = view->ScreenImage();
    // Without growth the comparison below would hold trivially, so the test stops here if the text
    // was not fitted again.
    ASSERT_GT(text->m_rect.right, fitted.right);
    view->Invalidate();
    EXPECT_EQ(partial, view->ScreenImage());
}

TEST_F(ViewDraw, ANudgeRepaintsOnlyWhatMovedAndTheResultIsTheFullPicture)
{
    CGraphicObject* a = addRectangle({20, 20, 60, 50});
    CGraphicObject* b = addRectangle({100, 30, 160, 90});
    CGraphicObject* text = page().AddText(200, 100);
    // The second rectangle and the text become one group, so a nudge of the group also has to
    // repaint a member that is text.
    std::vector<CGraphicObject*> members{b, text};
    CGraphicObject* group = page().CreateGroup(&members, {100, 30, 300, 120});
    struct Row {
        const char* name;
        std::vector<CGraphicObject*> selection;
        CGraphicObject* current;
    };
    const Row rows[] = {
        {"one object", {a}, a},
        {"a group", {group}, group},
        {"two objects", {a, group}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view->m_pSelection = row.selection;
        view->m_pCurrentObject = row.current;
        view->SetTracker(row.current ? row.current->m_rect : view->GetSelectionBounds(), CBrimletView::kTrackerStyle);
        view->Invalidate();
        view->ScreenImage();
        // The steps go in all four directions and end one pixel right of and one above the start.
        // The rows share their objects, so later rows go on from the moved positions.
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up}) {
            QTest::keyClick(view, Qt::Key(key));
            const QImage partial = view->ScreenImage();
            // The full repaint gives the picture to compare with. It also makes each step start
            // from a complete picture, so a leftover is reported at the key that caused it.
            view->Invalidate();
            ASSERT_EQ(partial, view->ScreenImage());
        }
    }
}

TEST_F(ViewDraw, TheMenuKeyShowsTheContextMenuJustInsideTheCorner)
{
    // The event carries the viewport's corner itself. The 5 pixels in the expected position are
    // therefore added by the view.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), view->viewport()->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(view->viewport(), &event);
    // The menu is found by its object name, the resource number, among the frame's children. It is
    // still open when sending the event returns.
    QMenu* menu = frame->findChild<QMenu*>(QString::number(editor::IDR_VIEW_CONTEXT));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pos(), view->viewport()->mapToGlobal(QPoint(5, 5)));
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts.join(QLatin1Char('|')),
              QStringLiteral("&Copy|&Paste|Delete\tDel|Clone Graphics|-|Hide\tSpace|Arrange|Restore Original|-|"
                             "Group\tCtrl G|Ungroup\tCtrl U|-|Properties...|-|Test current page"));
    // Nothing is selected: Delete is off, the test run is on.
    EXPECT_FALSE(menu->findChild<QAction*>(QString::number(editor::ID_EDIT_DELETE))->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction*>(QString::number(editor::ID_TEST_CURRENT_PAGE))->isEnabled());
    // An open popup would keep taking the input, so it is closed before the test ends.
    menu->close();
}

} // namespace

namespace {

// The regions the viewport is asked to paint.
class PaintRecorder : public QObject {
public:
    // Collects the union of the regions until the test empties it, so several paints after one
    // move count together.
    QRegion painted;

protected:
    // Returning false passes the event on. The widget paints as usual and is merely observed.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

TEST_F(ViewDraw, EachStepOfADragShowsTheOutlinesThatChangedAndNotWhatTheyEnclose)
{
    CGraphicObject* a = addRectangle({20, 20, 160, 120});
    CGraphicObject* b = addRectangle({200, 60, 300, 200});
    view->m_pSelection = {a, b};
    view->SetTracker(view->GetSelectionBounds(), CBrimletView::kTrackerStyle);
    view->Invalidate();
    // The full repaint asked for above has to be over before the recorder is installed, or it
    // would cover the whole viewport and make the checks below meaningless.
    QApplication::processEvents();
    press(100, 100);
    PaintRecorder recorder;
    surface()->installEventFilter(&recorder);
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        const QImage before = view->ScreenImage();
        // Emptied for each step, so a region painted in an earlier step cannot excuse one missing
        // in this step.
        recorder.painted = QRegion();
        move(100 + step * 3, 100 + step);
        QApplication::processEvents();
        const QImage after = view->ScreenImage();
        // If the two pictures were equal, the pixel loop below would have nothing to check.
        ASSERT_NE(before, after);
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                // The pictures are what the view has drawn, the recorder holds what the window was
                // asked to show. A pixel that changed outside that region would stay stale on the
                // screen. The assertion ends the test at the first one instead of reporting
                // thousands.
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ASSERT_TRUE(recorder.painted.contains(QPoint(x, y))) << x << "," << y << " changed unseen";
                }
            }
        // The point lies inside the common outline, {20, 20}-{300, 200} at the start, but in
        // neither rectangle and far from the outline at every step. It would be painted if the
        // whole box were.
        EXPECT_FALSE(recorder.painted.contains(at(160, 130))) << "the inside is not repainted";
    }
    surface()->removeEventFilter(&recorder);
    release(112, 104);
}
