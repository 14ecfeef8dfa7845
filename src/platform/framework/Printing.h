#pragma once
// Printing: the printer and the print dialogs come from the print module
// (PrintModule.h), opened on the first call. Where it cannot be opened, each
// call tells the user so and gives nothing.

#include "platform/framework/print/PrintModule.h"

#include <QDialog>
#include <QPagedPaintDevice>

#include <memory>

namespace app {

using print::SheetPainter;

// A printer with the system's default settings.
std::unique_ptr<QPagedPaintDevice> newPrinter();
// The page setup dialog and the print dialog on a printer newPrinter made.
std::unique_ptr<QDialog> newPageSetupDialog(QPagedPaintDevice& printer, QWidget* parent);
std::unique_ptr<QDialog> newPrintDialog(QPagedPaintDevice& printer, QWidget* parent);
// The print preview dialog; `paint` draws each sheet it shows.
std::unique_ptr<QDialog> newPrintPreviewDialog(QWidget* parent, SheetPainter paint);

} // namespace app
