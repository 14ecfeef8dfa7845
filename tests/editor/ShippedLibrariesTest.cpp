// The object libraries the tool ships: the committed files equal a fresh
// build from their description, they load in the current layout, and every
// object draws. A contact sheet of all of them (bitmap buttons in their
// three states) goes to build/screenshots/libraries.png.

#include "LibraryBuilder.h"
#include "TestSupport.h"
#include "editor/clipboard/ClipboardTestSupport.h"

#include "model/GraphicObject.h"
#include "model/ObjectLibrary.h"
#include "platform/gdi/DeviceContext.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace model;

namespace {

// The drawing test and the contact sheet walk this list, while the comparison with a fresh build
// reads the folder. A new library must be added here to be drawn.
constexpr const char* kLibraries[] = {"clipart.kvj", "video.kvj", "close.kvj", "buttons.kvj"};

QString descriptionPath()
{
    return kvtest::shippedLibraryDir() + QStringLiteral("/libraries.txt");
}

// Objects of one library as ObjectLibrary reads them from the committed file.
ObjectLibrary::Objects committed(const char* name)
{
    // The callback takes ownership of each object as it is read, so after a failed read this holds
    // whatever had been handed over by then.
    ObjectLibrary::Objects objects;
    const LibraryFileResult result =
        ObjectLibrary::readFile(kvtest::shippedLibraryDir() + QLatin1Char('/') + QLatin1String(name),
                                [&objects](std::unique_ptr<CGraphicObject> o) { objects.push_back(std::move(o)); });
    // EXPECT is needed because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(result, LibraryFileResult::Ok) << name;
    return objects;
}

TEST(ShippedLibraries, CommittedFilesEqualAFreshBuild)
{
    const LibraryBuilder::Result fresh = LibraryBuilder::buildFile(descriptionPath());
    ASSERT_TRUE(fresh.error.isEmpty()) << fresh.error.toStdString();
    // Exactly the files the folder holds, no more and no fewer.
    QStringList built;
    for (const auto& [name, bytes] : fresh.files)
        built << QString::fromStdString(name);
    QStringList present = QDir(kvtest::shippedLibraryDir()).entryList({QStringLiteral("*.kvj")}, QDir::Files);
    // Both lists are sorted by the same QString order, so only the names matter and not the order
    // in which the builder or the folder gives them.
    built.sort();
    present.sort();
    EXPECT_EQ(built, present);
    for (const auto& [name, bytes] : fresh.files) {
        SCOPED_TRACE(name);
        const QByteArray onDisk = kvtest::readFile(kvtest::shippedLibraryDir() + QLatin1Char('/')
                                                   + QString::fromStdString(name));
        // The sizes are compared separately because a mismatch prints both numbers, while the byte
        // comparison only says that the contents differ.
        EXPECT_EQ(onDisk.size(), bytes.size());
        EXPECT_TRUE(onDisk == bytes) << "run the object_libraries target and commit resources/objects";
    }
}

TEST(ShippedLibraries, LibrariesHoldWhatTheInsertsNeed)
{
    // Records messages raised while the libraries load; the last check of the test requires that
    // there were none.
    kvtest::UiRecorderScope ui;
    const ObjectLibrary::Objects clipart = committed("clipart.kvj");
    ASSERT_GE(clipart.size(), 4u);
    for (const auto& object : clipart) {
        SCOPED_TRACE(object->m_strLabel);
        EXPECT_EQ(object->m_nKind, KIND_METAFILE);
        EXPECT_FALSE(object->m_rect.isEmpty());
    }

    const ObjectLibrary::Objects video = committed("video.kvj");
    ASSERT_FALSE(video.empty());
    // The group stands last because a group can only name objects declared before it. It must list
    // all other objects of the file, in file order.
    const CGraphicObject& group = *video.back();
    EXPECT_EQ(group.m_nKind, KIND_GROUP);
    EXPECT_EQ(group.m_members.size(), video.size() - 1);
    int buttons = 0;
    // Writing i + 1 < size leaves out the group at the end.
    for (std::size_t i = 0; i + 1 < video.size(); ++i) {
        SCOPED_TRACE(video[i]->m_strLabel);
        EXPECT_EQ(video[i]->m_strGroup, group.m_strLabel);
        EXPECT_EQ(group.m_members[i], video[i]->m_strLabel);
        if (video[i]->m_nKind == KIND_BITMAPBUTTON) {
            ++buttons;
            EXPECT_EQ(video[i]->m_bActions, 1);
            // The range check relies on the numbering of the actions: the video actions a button
            // may carry lie from ACT_VIDEOPLAY to ACT_VIDEOSLOW.
            EXPECT_GE(video[i]->m_nClickAction1, ACT_VIDEOPLAY);
            EXPECT_LE(video[i]->m_nClickAction1, ACT_VIDEOSLOW);
        }
    }
    EXPECT_EQ(buttons, 7);

    const ObjectLibrary::Objects close = committed("close.kvj");
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0]->m_nCommand, CMD_EXIT);
    EXPECT_TRUE(ui.ui().messages.empty());
}

// Draws an object into a cell of its own size plus a margin and returns
// whether any pixel changed.
bool drawsSomething(CGraphicObject& object, std::int32_t state)
{
    // The cell leaves two pixels free on each side. An object at 10,20 to 30,40 gets a 24 x 24
    // cell and is moved by -8,-18 to 2,2 to 22,22.
    const win::Rect r = object.m_rect;
    QImage cell(r.width() + 4, r.height() + 4, QImage::Format_RGB32);
    cell.fill(Qt::white);
    // copy() makes a deep copy, so drawing into cell leaves the reference picture untouched.
    const QImage blank = cell.copy();
    object.m_rect = r.translated(2 - r.left, 2 - r.top);
    object.SetState(state);
    {
        // The inner block ends the device context before the image is compared.
        auto dc = gdi::DeviceContext::createOnImage(cell);
        object.Draw(dc.get(), 0, 0);
    }
    // The rectangle is put back because the same object is drawn again in its other states;
    // without this the object would stay at its place in the cell.
    object.m_rect = r;
    object.SetState(OBJSTATE_NORMAL);
    return cell != blank;
}

TEST(ShippedLibraries, EveryObjectDrawsInEveryState)
{
    kvtest::UiRecorderScope ui;
    for (const char* name : kLibraries) {
        for (const auto& object : committed(name)) {
            SCOPED_TRACE(std::string(name) + " " + object->m_strLabel);
            // Groups are skipped, as their members are objects of the same library and are checked
            // on their own.
            if (object->m_nKind == KIND_GROUP)
                continue;
            EXPECT_TRUE(drawsSomething(*object, OBJSTATE_NORMAL));
            // Only bitmap buttons are tried in the hover and pressed states; other kinds are drawn
            // once.
            if (object->m_nKind == KIND_BITMAPBUTTON) {
                EXPECT_TRUE(drawsSomething(*object, OBJSTATE_MOUSEOVER));
                EXPECT_TRUE(drawsSomething(*object, OBJSTATE_PRESSED));
                // The key colour stays transparent: no magenta reaches the page.
                for (int slot = 0; slot < CGraphicObject::kImageCount; ++slot)
                    EXPECT_EQ(object->m_bTransparent[std::size_t(slot)], 1);
            }
        }
    }
}

// The contact sheet: one row per library, each object in a cell with its
// label; bitmap buttons show normal, hover and pressed side by side.
TEST(ShippedLibraries, ContactSheet)
{
    kvtest::UiRecorderScope ui;
    constexpr int kCell = 176;
    constexpr int kLabel = 18;
    constexpr int kColumns = 6;
    // The object pointer is borrowed from libraries below, which has to outlive the cells.
    struct Cell {
        CGraphicObject* object;
        QString caption;
        std::int32_t state;
    };
    // Holds the loaded objects until the sheet is painted. Growing this vector moves the lists but
    // not the objects, which are held by unique_ptr, so the pointers in the cells stay valid.
    std::vector<ObjectLibrary::Objects> libraries;
    std::vector<std::vector<Cell>> rows;
    for (const char* name : kLibraries) {
        libraries.push_back(committed(name));
        // The cells are collected anew per library, so each library starts on a new row; eight
        // cells give one row of six and one of two.
        std::vector<Cell> cells;
        for (const auto& object : libraries.back()) {
            const QString label = QString::fromStdString(object->m_strLabel);
            if (object->m_nKind == KIND_GROUP)
                continue;
            if (object->m_nKind == KIND_BITMAPBUTTON) {
                cells.push_back({object.get(), label, OBJSTATE_NORMAL});
                cells.push_back({object.get(), label + QStringLiteral(" (hover)"), OBJSTATE_MOUSEOVER});
                cells.push_back({object.get(), label + QStringLiteral(" (pressed)"), OBJSTATE_PRESSED});
            } else {
                cells.push_back({object.get(), label, OBJSTATE_NORMAL});
            }
        }
        // A row per library, wrapped at the column count.
        for (std::size_t i = 0; i < cells.size(); i += kColumns)
            rows.emplace_back(cells.begin() + std::ptrdiff_t(i),
                              cells.begin() + std::ptrdiff_t(std::min(cells.size(), i + kColumns)));
    }
    // The sheet can be sized only now that the number of rows is known. It is 6 x 176 = 1056
    // pixels wide, and each row takes 176 + 18 = 194 pixels of height.
    QImage sheet(kColumns * kCell, int(rows.size()) * (kCell + kLabel), QImage::Format_RGB32);
    sheet.fill(QColor(236, 238, 241));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            const Cell& cell = rows[row][col];
            const int x0 = int(col) * kCell, y0 = int(row) * (kCell + kLabel);
            // The area is 168 pixels square, which leaves a border of four pixels around it in its
            // 176 pixel cell.
            QImage area(kCell - 8, kCell - 8, QImage::Format_RGB32);
            area.fill(Qt::white);
            CGraphicObject& object = *cell.object;
            const win::Rect r = object.m_rect;
            // Centred, at its own size (large pictures shrink to fit).
            const int w = std::min(r.width(), area.width() - 8), h = std::min(r.height(), area.height() - 8);
            // Width and height are limited separately, so a shrunken picture may change its
            // proportions. An object of 300 x 100 becomes 160 x 100, with l = 4 and t = 34.
            const int l = (area.width() - w) / 2, t = (area.height() - h) / 2;
            object.m_rect = {l, t, l + w, t + h};
            object.SetState(cell.state);
            {
                auto dc = gdi::DeviceContext::createOnImage(area);
                object.Draw(dc.get(), 0, 0);
            }
            // A bitmap button fills three cells with one object. Without restoring the rectangle,
            // the next cell would take the fitted size for the object's own.
            object.m_rect = r;
            object.SetState(OBJSTATE_NORMAL);
            QPainter painter(&sheet);
            painter.drawImage(x0 + 4, y0 + 4, area);
            painter.setPen(QColor(40, 40, 40));
            // The caption starts at 174, just below the area that ends at 172, and its 18 pixels
            // end at 192, inside the row's 194.
            painter.drawText(QRect(x0, y0 + kCell - 2, kCell, kLabel), Qt::AlignHCenter | Qt::AlignTop, cell.caption);
        }
    }
    const QString dir = kvtest::outputDir() + QStringLiteral("/../screenshots");
    // save() does not create folders, so the path must exist before the sheet is written.
    QDir().mkpath(dir);
    ASSERT_TRUE(sheet.save(dir + QStringLiteral("/libraries.png")));
}

} // namespace

namespace {

// Each description holds one fault, and the whole message is compared, including the line number,
// which counts from 1. A description that ends too early is reported at its last line.
TEST(LibraryDescription, FaultsNameTheirLine)
{
    struct Row {
        const char* name;
        const char* description;
        const char* error;
    };
    const Row rows[] = {
        {"unknown statement", "library a.kvj\nfrobnicate", "line 2: \"frobnicate\" is not a statement here"},
        {"object before a library", "object text T\nend", "line 1: an object before the first library"},
        {"unknown kind", "library a.kvj\nobject sprite S", "line 2: \"sprite\" is not an object kind"},
        {"bad colour", "drawing d 4 4\n  brush red\nend", "line 2: \"red\" is not a colour (#RRGGBB or none)"},
        {"no such drawing", "drawing d 4 4\n  use e\nend", "line 2: no drawing named \"e\" before this line"},
        {"odd coordinates", "drawing d 4 4\n  polygon 1 2 3\nend",
         "line 2: \"polygon\" needs pairs of coordinates, at least two"},
        {"member declared later", "library a.kvj\nobject group G\n  members T\nend",
         "line 3: no object \"T\" before this group in its library"},
        {"unfinished object", "library a.kvj\nobject text T\n  rect 0 0 1 1",
         "line 3: the description ends inside a drawing or object"},
        {"a quote left open", "library a.kvj\nobject text T\n  text \"open\nend", "line 3: a quoted text does not end"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LibraryBuilder::Result result = LibraryBuilder::build(QString::fromLatin1(row.description));
        EXPECT_EQ(result.error.toStdString(), row.error);
        // A fault yields no files at all, even when a library had already been started before the
        // faulty line.
        EXPECT_TRUE(result.files.empty());
    }
}

TEST(LibraryDescription, GroupsTakeTheirMembersBounds)
{
    // Also covers a comment after a statement and a quoted text with a space in it, neither of
    // which may disturb the objects read back.
    const LibraryBuilder::Result result = LibraryBuilder::build(QStringLiteral(
        "library a.kvj\n"
        "object rectangle A // a comment\n  rect 10 20 30 40\nend\n"
        "object text B\n  rect 5 30 15 60\n  text \"two words\"\nend\n"
        "object group G\n  members A B\nend\n"));
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const auto objects = kvtest::readLibrary(result.files.at("a.kvj"));
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1]->m_strText, "two words");
    // The description names the membership only in the group; the builder writes the group's label
    // into the member as well.
    EXPECT_EQ(objects[0]->m_strGroup, "G");
    // The bounds enclose both members: left is the smaller of 10 and 5, top of 20 and 30, right
    // the larger of 30 and 15, bottom of 40 and 60.
    EXPECT_EQ(objects[2]->m_rect, (win::Rect{5, 20, 30, 60}));
    // The description gives the group no text; the builder makes it from the number of members.
    EXPECT_EQ(objects[2]->m_strText, "2 objects");
    EXPECT_EQ(objects[2]->m_members, (std::vector<std::string>{"A", "B"}));
}

} // namespace
