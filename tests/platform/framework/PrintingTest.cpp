// The print module, opened from the test program's build tree as the editor
// opens it: its printer and its dialogs, and the preview drawing its sheets
// with the caller's painter.

#include "platform/framework/Printing.h"

#include <QApplication>
#include <QPageLayout>

#include <gtest/gtest.h>

namespace {

TEST(Printing, TheModuleGivesAPrinterAndDialogsOnIt)
{
    const std::unique_ptr<QPagedPaintDevice> printer = app::newPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_GT(printer->logicalDpiX(), 0);
    EXPECT_TRUE(printer->pageLayout().isValid());
    EXPECT_NE(app::newPageSetupDialog(*printer, nullptr), nullptr);
    EXPECT_NE(app::newPrintDialog(*printer, nullptr), nullptr);
}

TEST(Printing, ThePreviewDrawsItsSheetsWithTheCallersPainter)
{
    int sheets = 0;
    QSizeF paper;
    const std::unique_ptr<QDialog> preview = app::newPrintPreviewDialog(nullptr, [&](QPagedPaintDevice& printer) {
        ++sheets;
        paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
        return true;
    });
    ASSERT_NE(preview, nullptr);
    // Shown without a loop of its own: the preview asks for its sheets when
    // it first shows.
    preview->show();
    QApplication::processEvents();
    preview->close();
    EXPECT_GE(sheets, 1);
    EXPECT_FALSE(paper.isEmpty());
}

} // namespace
