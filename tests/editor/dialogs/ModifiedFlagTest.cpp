// Edits in the property, page and project dialogs mark their project
// modified whenever they change what the project file stores, also when a
// command of the dialog changed it at once and the dialog was cancelled, so
// closing asks to save them.

#include "editor/DialogTestSupport.h"

#include "editor/resources/ControlIds.h"
#include "model/BrimletDoc.h"

#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;

// Adds the rectangle directly and only then opens its dialog. The addition itself does not mark
// the document, which the row with an unchanged OK relies on.
void editBox(CBrimletDoc& doc)
{
    CPage* page = doc.m_pageManager.m_pPages.front().get();
    addObject(*page, KIND_RECTANGLE, "Box").EditProperties(nullptr, page);
}

void editPage(CBrimletDoc& doc)
{
    doc.m_pageManager.m_pPages.front()->EditProperties(nullptr, true);
}

void editSettings(CBrimletDoc& doc)
{
    doc.OnGeneralSettings();
}

// Builds an action that types one value and then ends the dialog with the given step. It runs
// after this function has returned, so everything is captured by value; of the text only the
// pointer is copied, so pass literals.
Act typed(int id, const char* text, Act end)
{
    return [=](QDialog& d) {
        setText(d, id, text);
        end(d);
    };
}

TEST(ModifiedFlag, FollowsWhatTheEditChanged)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.bmp"));
    QImage(8, 8, QImage::Format_RGB888).save(picture, "BMP");
    const QString shape = dir.filePath(QStringLiteral("s.shp"));
    // The length is given explicitly because the bytes contain zeros, the first of which would
    // otherwise end the string after one byte.
    kvtest::writeFile(shape, QByteArray("\x01\x00\x00\x00\x05\x00\x00\x00\x06\x00\x00\x00", 12));
    struct Row {
        const char* name;
        const char* dialog;
        std::function<void(CBrimletDoc&)> edit;
        Act act;
        bool modified;
    };
    // Each row pairs one edit with the flag it must leave. A cancelled dialog leaves the project
    // unmarked unless a button, such as loading an image or a shape, had already changed it.
    const Row rows[] = {
        {"object: OK without a change", "146", editBox, ok, false},
        {"object: Cancel after a change", "146", editBox, typed(IDC_LABEL, "Other", cancel), false},
        {"object: a new label", "146", editBox, typed(IDC_LABEL, "Other", ok), true},
        {"object: a new fill colour", "146", editBox,
         [](QDialog& d) {
             setColour(d, IDC_COLOUR_FILL, RGB(3, 2, 1));
             ok(d);
         },
         true},
        {"page: OK without a change", "159", editPage, ok, false},
        {"page: Cancel after a change", "159", editPage, typed(IDC_PAGE_NAME, "Other", cancel), false},
        {"page: a new name", "159", editPage, typed(IDC_PAGE_NAME, "Other", ok), true},
        {"page: an image loaded, then Cancel", "159", editPage,
         [](QDialog& d) {
             click(d, IDC_LOAD_IMAGE);
             cancel(d);
         },
         true},
        {"project: OK without a change", "137", editSettings, ok, false},
        {"project: Cancel after a change", "137", editSettings, typed(IDC_TITLE, "Changed", cancel), false},
        {"project: a new title", "137", editSettings, typed(IDC_TITLE, "Changed", ok), true},
        // No project file holds the tolerance.
        {"project: only the tracer tolerance", "137", editSettings, typed(IDC_TOLERANCE, "9", ok), false},
        {"project: a shape loaded, then Cancel", "137", editSettings,
         [](QDialog& d) {
             // These two checks go away with Cancel like any other field, so the mark expected in
             // this row comes from the loaded shape alone.
             setChecked(d, IDC_STANDARD_WINDOW, false);
             setChecked(d, IDC_CUSTOM_SHAPE, true);
             click(d, IDC_LOAD_SHAPE);
             cancel(d);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        // A new document for each row, so a mark left by one edit cannot satisfy the next.
        CBrimletDoc doc;
        // Supplies the file for the load buttons: the shape for the project dialog, the picture
        // for the others. The string_view makes the comparison go by content; two plain char
        // pointers would be compared by address.
        f.ui().files = {std::string_view(row.dialog) == "137" ? shape : picture};
        f.expect(row.dialog, row.act);
        row.edit(doc);
        EXPECT_TRUE(f.allRan());
        EXPECT_EQ(doc.isModified(), row.modified);
    }
}

// The member is changed through its own dialog, opened from the group's list. Cancel then discards
// only the group's own fields, so the document must stay marked. The objects sit on the master
// page, which has to lead back to its document too.
TEST(ModifiedFlag, AMemberEditInACancelledGroupDialogStillCounts)
{
    Fixture f;
    CBrimletDoc doc;
    CPage& master = doc.m_pageManager.MasterPage();
    addObject(master, KIND_TEXT, "Member");
    CGraphicObject& group = addObject(master, KIND_GROUP, "G");
    group.m_members = {"Member"};
    f.expect("158", [&](QDialog& d) {
        f.expect("140", typed(IDC_TEXT, "changed at once", ok));
        auto* list = dynamic_cast<QListWidget*>(control(d, IDC_MEMBERS));
        list->setCurrentRow(0);
        emit list->itemDoubleClicked(list->item(0));
        cancel(d);
    });
    group.EditProperties(nullptr, &master);
    EXPECT_TRUE(f.allRan());
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(CBrimletDoc::DocumentOfPage(&master), &doc);
}

// A page that belongs to no document has nothing to mark: the lookup gives null, and the edit must
// still reach the object.
TEST(ModifiedFlag, APageOfNoDocumentIsEditedAlike)
{
    Fixture f;
    CPage page;
    CGraphicObject& box = addObject(page, KIND_RECTANGLE, "Box");
    f.expect("146", typed(IDC_LABEL, "Other", ok));
    box.EditProperties(nullptr, &page);
    EXPECT_EQ(box.m_strLabel, "Other");
    EXPECT_EQ(CBrimletDoc::DocumentOfPage(&page), nullptr);
}

} // namespace
