/*
 * Checks that the font dialog changes only those LOGFONT fields the user changed and keeps the
 * others byte for byte. Each run goes through runFontDialog, whose callback acts on Qt's font
 * dialog in the user's place and accepts or rejects it; the resulting logFont is then compared
 * with the expected structure as raw memory. The last test looks at the conversion to QFont alone.
 */
#include "TestSupport.h"

#include "platform/framework/FontDialog.h"
#include "platform/services/UiServices.h"

#include <QFontDialog>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace app;

LOGFONT makeFont(const char* face, std::int32_t height, std::int32_t weight)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    // strncpy fills the rest of its range with zeros, so two fonts with the same face also agree
    // in the bytes after the name.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

bool sameBytes(const LOGFONT& a, const LOGFONT& b)
{
    // Comparing memory also covers the bytes behind the face's terminator, which a string
    // comparison would miss.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Runs the dialog on `initial`; `choose` acts on Qt's dialog and decides
// how it ends.
int runFontDialog(FontDialog& dialog, const std::function<void(QFontDialog&)>& choose)
{
    kvtest::UiRecorderScope scope;
    scope.ui().onModal = [&](QDialog& d) {
        // The name confirms which dialog is run before the cast below relies on it.
        EXPECT_EQ(d.objectName(), "FontDialog");
        choose(static_cast<QFontDialog&>(d));
    };
    return dialog.DoModal();
}

TEST(FontDialog, OkWithoutAChangeKeepsEveryStoredByte)
{
    // Fills fields that a trip through QFont would lose or normalise, such as the width, the
    // angles, a positive height and an italic flag of 255 where 1 is usual. They survive only if
    // the stored structure is kept and not rebuilt.
    LOGFONT odd = makeFont("Arial", 27, 700);
    odd.lfWidth = 9;
    odd.lfEscapement = 900;
    odd.lfOrientation = 450;
    odd.lfItalic = 255;
    odd.lfCharSet = 2;
    odd.lfOutPrecision = 3;
    odd.lfClipPrecision = 2;
    odd.lfQuality = 3;
    odd.lfPitchAndFamily = 34;
    odd.lfFaceName[20] = 'x';  // bytes after the terminator
    const LOGFONT fonts[] = {makeFont("Arial", -20, 400), makeFont("Times New Roman", -13, 0),
                             makeFont("Courier New", -11, 900), odd};
    for (const LOGFONT& font : fonts) {
        SCOPED_TRACE(font.lfFaceName);
        FontDialog dialog(font);
        EXPECT_EQ(runFontDialog(dialog, [](QFontDialog& d) { d.accept(); }), IDOK);
        EXPECT_TRUE(sameBytes(dialog.logFont(), font));
    }
}

TEST(FontDialog, TakesWhatTheUserChangedAndKeepsTheRest)
{
    struct Row {
        const char* name;
        std::function<void(QFont&)> change;
        std::function<void(LOGFONT&)> expect;
    };
    // Each row makes one change to the QFont and the matching one to the LOGFONT. For the size, 24
    // points at 96 dots per inch are 24 * 96 / 72 = 32 pixels, stored as a negative height.
    const Row rows[] = {
        {"size", [](QFont& f) { f.setPointSize(24); }, [](LOGFONT& lf) { lf.lfHeight = -32; }},
        {"face",
         [](QFont& f) {
             f.setFamily(QStringLiteral("DejaVu Sans"));
             f.setStyleName(QStringLiteral("Book"));
         },
         [](LOGFONT& lf) {
             // Cleared first so that all bytes after the new name are zero, as the comparison
             // includes them.
             std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
             std::strcpy(lf.lfFaceName, "DejaVu Sans");
         }},
        // Qt's dialog picks the style by its name.
        {"bold",
         [](QFont& f) {
             f.setWeight(QFont::Bold);
             f.setStyleName(QStringLiteral("Bold"));
         },
         [](LOGFONT& lf) { lf.lfWeight = 700; }},
        {"italic",
         [](QFont& f) {
             f.setItalic(true);
             f.setStyleName(QStringLiteral("Italic"));
         },
         [](LOGFONT& lf) { lf.lfItalic = 1; }},
        {"underline", [](QFont& f) { f.setUnderline(true); }, [](LOGFONT& lf) { lf.lfUnderline = 1; }},
        {"strike-out", [](QFont& f) { f.setStrikeOut(true); }, [](LOGFONT& lf) { lf.lfStrikeOut = 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LOGFONT initial = makeFont("Arial", -20, 400);
        initial.lfCharSet = 1;
        initial.lfQuality = 3;
        FontDialog dialog(initial);
        runFontDialog(dialog, [&](QFontDialog& d) {
            // Starting from the font the dialog offers leaves the row's change as the only
            // difference.
            QFont chosen = d.currentFont();
            row.change(chosen);
            d.setCurrentFont(chosen);
            d.accept();
        });
        // Built from the initial font, so a change to any other field, such as the character set
        // or quality, fails the comparison.
        LOGFONT expected = initial;
        row.expect(expected);
        EXPECT_TRUE(sameBytes(dialog.logFont(), expected))
            << dialog.logFont().lfFaceName << " " << dialog.logFont().lfHeight << " " << dialog.logFont().lfWeight;
    }
}

TEST(FontDialog, CancelKeepsTheFont)
{
    const LOGFONT initial = makeFont("Arial", -20, 400);
    FontDialog dialog(initial);
    EXPECT_EQ(runFontDialog(dialog,
                            [](QFontDialog& d) {
                                // A different face and size are chosen before the rejection, so
                                // keeping the font means they were discarded.
                                d.setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 30));
                                d.reject();
                            }),
              IDCANCEL);
    EXPECT_TRUE(sameBytes(dialog.logFont(), initial));
}

TEST(FontDialog, OffersTheStandInFaceAtItsPointSize)
{
    const QFont offered = FontDialog::toQFont(makeFont("MS Sans Serif", -11, 700));
    EXPECT_EQ(offered.family(), "Liberation Sans");
    // 11 pixels at 96 dots per inch are 11 * 72 / 96 = 8.25 points, so the fraction must not be
    // rounded away.
    EXPECT_DOUBLE_EQ(offered.pointSizeF(), 8.25);
    EXPECT_EQ(offered.weight(), QFont::Bold);
}

} // namespace
