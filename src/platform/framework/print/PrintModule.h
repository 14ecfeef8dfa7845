#pragma once
// The functions of the print module (print/PrintModule.cpp), looked up by
// these names when the program first prints: the module links Qt's print
// support, which the program itself does not, so a start that never prints
// does not load it. Everything it makes is used through the Qt classes the
// program has: a printer is a QPagedPaintDevice (a QPrinter), a dialog a
// QDialog; the caller owns what it gets.

#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

namespace app::print {

// Draws a sheet on the printer (or the preview's); false when it could not.
using SheetPainter = std::function<bool(QPagedPaintDevice& printer)>;

// A printer with the system's default settings.
using NewPrinter = QPagedPaintDevice*();
// The page setup dialog and the print dialog on a printer the module made.
using NewPrinterDialog = QDialog*(QPagedPaintDevice& printer, QWidget* parent);
// The print preview dialog: `paint` draws each sheet it shows.
using NewPreviewDialog = QDialog*(QWidget* parent, SheetPainter paint);

inline constexpr const char* kNewPrinter = "kv_print_new_printer";
inline constexpr const char* kNewPageSetupDialog = "kv_print_new_page_setup_dialog";
inline constexpr const char* kNewPrintDialog = "kv_print_new_print_dialog";
inline constexpr const char* kNewPreviewDialog = "kv_print_new_preview_dialog";

} // namespace app::print
