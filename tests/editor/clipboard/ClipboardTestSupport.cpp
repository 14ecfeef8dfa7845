/*
 * Sets up what the clipboard tests work on. A scope object creates a temporary program folder and
 * swaps it into the shared module path, putting the old path back when it ends. The page helpers
 * append objects and tie groups to members already present. The byte helpers serialize objects
 * into library form, and readLibrary turns such bytes back into objects.
 */
#include "ClipboardTestSupport.h"

#include "TestSupport.h"
#include "core/Archive.h"
#include "model/ObjectLibrary.h"
#include "model/Page.h"
#include "platform/win/WinPath.h"

#include <QDir>
#include <QFile>

using namespace model;

namespace kvtest {

QString shippedLibraryDir()
{
    return QStringLiteral(KV_TEST_SOURCE_DIR "/../resources/objects");
}

ProgramFolderScope::ProgramFolderScope(bool withLibraries) : m_previous(win::modulePath())
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Objects"));
    if (withLibraries) {
        const QDir source(shippedLibraryDir());
        for (const QString& name : source.entryList({QStringLiteral("*.kvj")}, QDir::Files))
            QFile::copy(source.filePath(name), m_dir.filePath(QStringLiteral("Objects/") + name));
    }
    // The module path names a program file inside the temporary folder, not the folder itself;
    // nothing here creates that file.
    win::setModulePath(win::windowsPath(m_dir.filePath(QStringLiteral("korvantis"))));
}

ProgramFolderScope::~ProgramFolderScope()
{
    win::setModulePath(m_previous);
}

QString ProgramFolderScope::objectsFile(const char* name) const
{
    return m_dir.filePath(QStringLiteral("Objects/") + QString::fromLatin1(name));
}

std::string ProgramFolderScope::windowsFolder() const
{
    return win::windowsPath(m_dir.path());
}

CGraphicObject* addObject(CPage& page, std::int32_t kind, const std::string& label, const win::Rect& rect)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = kind;
    object->m_strLabel = label;
    object->m_rect = rect;
    page.m_pObjects.push_back(std::move(object));
    return page.m_pObjects.back().get();
}

CGraphicObject* addGroup(CPage& page, const std::string& label, const std::vector<std::string>& members)
{
    CGraphicObject* group = addObject(page, KIND_GROUP, label);
    group->m_members = members;
    // Members must be on the page before their group. A label not found stays in m_members but
    // gets no back reference, and a group listing itself does not become its own parent.
    for (const std::string& member : members) {
        if (CGraphicObject* object = page.FindObjectByLabel(member); object && object != group)
            object->m_strGroup = label;
    }
    return group;
}

QByteArray libraryBytes(const std::vector<CGraphicObject*>& objects)
{
    return core::storedBytes([&objects](core::Archive& ar) {
        ar.writeInt32(std::int32_t(objects.size()));
        for (CGraphicObject* object : objects)
            object->Serialize(ar);
    });
}

QByteArray recordBytes(CGraphicObject& object)
{
    // Skips the four bytes of the int32 count that libraryBytes writes first.
    return libraryBytes({&object}).mid(4);
}

std::vector<std::unique_ptr<CGraphicObject>> readLibrary(const QByteArray& bytes)
{
    core::Archive ar(bytes);
    return ObjectLibrary::read(ar);
}

} // namespace kvtest
