/*
 * Creates the printer and the print dialogs through four factory functions resolved at run time
 * from a shared library. Each public function asks module() for the table of factories, which
 * openModule fills from the first library file that has all four. The table is kept in a static
 * for the rest of the run, so the search happens once. Every caller has to expect a null result.
 */
#include "platform/framework/Printing.h"

#include "platform/services/UiServices.h"
#include "platform/win/SharedLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace app {

namespace {

// The factories resolved from the library. openModule accepts a table only with all four set, so
// callers test the table pointer and never a single entry.
struct PrintModule {
    print::NewPrinter* newPrinter = nullptr;
    print::NewPrinterDialog* newPageSetupDialog = nullptr;
    print::NewPrinterDialog* newPrintDialog = nullptr;
    print::NewPreviewDialog* newPreviewDialog = nullptr;
};

// Beside the program, one folder up (the test and benchmark programs of a
// build tree), and in the library folder of an installation.
QStringList modulePaths()
{
    const QString program = QCoreApplication::applicationDirPath();
    const QString file = QStringLiteral(KV_PRINT_MODULE_FILE);
    return {program + QLatin1Char('/') + file, program + QStringLiteral("/../") + file,
            program + QStringLiteral("/../" KV_PRINT_MODULE_INSTALL_DIR "/") + file};
}

std::unique_ptr<const PrintModule> openModule()
{
    // The order of modulePaths decides: the first file that loads and resolves completely wins,
    // and one that fails lets the search go on to the next folder.
    for (const QString& path : modulePaths()) {
        if (!QFileInfo(path).isFile())
            continue;
        // The bytes need a name of their own because loadTable is given a bare pointer into them,
        // which must stay valid during the call.
        const QByteArray name = path.toLocal8Bit();
        auto module = win::SharedLibrary::loadTable<PrintModule>(
            {name.constData()}, [](const std::vector<win::SharedLibrary>& libraries, PrintModule& table) {
                const win::SharedLibrary& library = libraries.front();
                return library.resolve(table.newPrinter, print::kNewPrinter)
                    && library.resolve(table.newPageSetupDialog, print::kNewPageSetupDialog)
                    && library.resolve(table.newPrintDialog, print::kNewPrintDialog)
                    && library.resolve(table.newPreviewDialog, print::kNewPreviewDialog);
            });
        if (module)
            return module;
    }
    return nullptr;
}

// The module, opened on the first call; null (and the user told) when it
// cannot be.
const PrintModule* module()
{
    // Initialised once, even when several threads call at the same time. A failed search is
    // remembered too: later calls repeat the message below but don't look for the file again.
    static const std::unique_ptr<const PrintModule> opened = openModule();
    if (!opened)
        messageBox(QStringLiteral("Printing is not available: the print module (%1) could not be loaded.")
                       .arg(QStringLiteral(KV_PRINT_MODULE_FILE)));
    return opened.get();
}

} // namespace

std::unique_ptr<QPagedPaintDevice> newPrinter()
{
    const PrintModule* printing = module();
    // The caller owns the result. Without the module the unique_ptr is built from nullptr and is
    // empty.
    return std::unique_ptr<QPagedPaintDevice>(printing ? printing->newPrinter() : nullptr);
}

std::unique_ptr<QDialog> newPageSetupDialog(QPagedPaintDevice& printer, QWidget* parent)
{
    const PrintModule* printing = module();
    return std::unique_ptr<QDialog>(printing ? printing->newPageSetupDialog(printer, parent) : nullptr);
}

std::unique_ptr<QDialog> newPrintDialog(QPagedPaintDevice& printer, QWidget* parent)
{
    const PrintModule* printing = module();
    return std::unique_ptr<QDialog>(printing ? printing->newPrintDialog(printer, parent) : nullptr);
}

std::unique_ptr<QDialog> newPrintPreviewDialog(QWidget* parent, SheetPainter paint)
{
    const PrintModule* printing = module();
    // The painter is moved on only when the module is there to receive it.
    return std::unique_ptr<QDialog>(printing ? printing->newPreviewDialog(parent, std::move(paint)) : nullptr);
}

} // namespace app
