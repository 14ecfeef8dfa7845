#pragma once
// Helpers of the editor's clipboard and insert tests: a program folder of
// the test's own, objects made in a line, and library bytes.

#include "model/GraphicObject.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace model {
class CPage;
}

namespace kvtest {

// The shipped libraries as committed.
QString shippedLibraryDir();

// Points the program folder at a temporary folder while it lives; with
// `withLibraries` its Objects folder holds copies of the shipped libraries.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(bool withLibraries = true);
    ~ProgramFolderScope();
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

    // The native path of a file in the Objects folder.
    QString objectsFile(const char* name) const;
    // The program folder in Windows form.
    std::string windowsFolder() const;

private:
    QTemporaryDir m_dir;
    std::string m_previous;
};

// Appends an object of the kind with the label and rectangle to the page.
model::CGraphicObject* addObject(model::CPage& page, std::int32_t kind, const std::string& label,
                                 const win::Rect& rect = {});
// A group of the given member labels; each member found on the page names it.
model::CGraphicObject* addGroup(model::CPage& page, const std::string& label, const std::vector<std::string>& members);

// The library file bytes for the objects in order (count, then records).
QByteArray libraryBytes(const std::vector<model::CGraphicObject*>& objects);
// Every record of a library's bytes, read in the current layout.
std::vector<std::unique_ptr<model::CGraphicObject>> readLibrary(const QByteArray& bytes);
// One object's record bytes.
QByteArray recordBytes(model::CGraphicObject& object);

} // namespace kvtest
