/*
 * Carries a document between memory and disk and turns failures into message boxes. Opening reads
 * all bytes and passes them to the derived readDocument; saving lets writeDocument fill a
 * QSaveFile and then commits it. The path and the modified flag change only after the whole
 * operation has succeeded, so a failed open or save leaves both as they were.
 */
#include "platform/app/Document.h"

#include "platform/app/UiServices.h"
#include "platform/win/Exceptions.h"
#include "platform/win/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

namespace app {

QString fileOpenErrorMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open the file \"%1\".\n%2").arg(path, reason);
}

QString archiveErrorMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("The file \"%1\" could not be read: it is damaged or not in the "
                          "expected format (%2).")
        .arg(path, reason);
}

QString fileSaveErrorMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("The file \"%1\" could not be saved; the previous file is unchanged.\n%2")
        .arg(path, reason);
}

QString outOfMemoryMessage()
{
    return QStringLiteral("Out of memory.");
}

void showOutOfMemory()
{
    messageBox(outOfMemoryMessage(), MB_OK | MB_ICONSTOP);
}

Document::Document() = default;
Document::~Document() = default;

bool Document::OnNewDocument()
{
    m_bModified = false;
    m_strPathName.clear();
    return true;
}

bool Document::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (QString reason; !win::openRegularFile(file, reason)) {
        messageBox(fileOpenErrorMessage(path, reason));
        return false;
    }
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so the error has to be checked
    // before the bytes are parsed.
    if (file.error() != QFileDevice::NoError) {
        messageBox(fileOpenErrorMessage(path, file.errorString()));
        return false;
    }
    file.close();
    try {
        // Only the base's own fields are protected from a failure here; what readDocument has
        // already changed in the derived document is not rolled back.
        readDocument(bytes);
    } catch (const win::UserAbortException&) {
        return false;
    } catch (const win::ArchiveException& e) {
        messageBox(archiveErrorMessage(path, QString::fromUtf8(e.what())));
        return false;
    } catch (const std::bad_alloc&) {
        showOutOfMemory();
        return false;
    }
    m_strPathName = path;
    m_bModified = false;
    return true;
}

bool Document::OnSaveDocument(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        messageBox(fileSaveErrorMessage(path, file.errorString()));
        return false;
    }
    try {
        writeDocument(file);
    } catch (const win::ArchiveException& e) {
        // Discards the temporary file, so the target keeps its former content, as the message
        // says.
        file.cancelWriting();
        messageBox(fileSaveErrorMessage(path, QString::fromUtf8(e.what())));
        return false;
    } catch (const std::bad_alloc&) {
        file.cancelWriting();
        showOutOfMemory();
        return false;
    }
    // The target is replaced only here, and errors from earlier writes also surface here, so the
    // save does not count as done before commit succeeds.
    if (!file.commit()) {
        messageBox(fileSaveErrorMessage(path, file.errorString()));
        return false;
    }
    m_strPathName = path;
    m_bModified = false;
    return true;
}

QString Document::GetTitle() const
{
    return m_strPathName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_strPathName).fileName();
}

} // namespace app
