// The print module: Qt's printer and print dialogs behind the functions of
// PrintModule.h. It is built as a library of its own, opened by the program
// on first use; it holds no state.

#include "platform/framework/print/PrintModule.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace app::print;

extern "C" {

Q_DECL_EXPORT QPagedPaintDevice* kv_print_new_printer()
{
    return new QPrinter;
}

Q_DECL_EXPORT QDialog* kv_print_new_page_setup_dialog(QPagedPaintDevice& printer, QWidget* parent)
{
    return new QPageSetupDialog(static_cast<QPrinter*>(&printer), parent);
}

Q_DECL_EXPORT QDialog* kv_print_new_print_dialog(QPagedPaintDevice& printer, QWidget* parent)
{
    return new QPrintDialog(static_cast<QPrinter*>(&printer), parent);
}

Q_DECL_EXPORT QDialog* kv_print_new_preview_dialog(QWidget* parent, SheetPainter paint)
{
    auto* dialog = new QPrintPreviewDialog(parent);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [paint = std::move(paint)](QPrinter* printer) { paint(*printer); });
    return dialog;
}

} // extern "C"

// The signatures the program looks the functions up by.
static_assert(std::is_same_v<decltype(kv_print_new_printer), NewPrinter>);
static_assert(std::is_same_v<decltype(kv_print_new_page_setup_dialog), NewPrinterDialog>);
static_assert(std::is_same_v<decltype(kv_print_new_print_dialog), NewPrinterDialog>);
static_assert(std::is_same_v<decltype(kv_print_new_preview_dialog), NewPreviewDialog>);
