/*
 * Carries out the clipboard operations on QClipboard's image. Being open is a flag and an owner
 * kept in this object alone; reading and writing do not test it, so a caller opens first and
 * closes after, as ClipboardLock does.
 */
#include "platform/services/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace app {
namespace {

QClipboard* systemClipboard()
{
    // The cast gives null without a GUI application object, and the callers then act as on an
    // empty clipboard.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                         : nullptr;
}

} // namespace

bool SystemClipboard::open(const QObject* owner)
{
    // The same owner may open it again, as the platform allows.
    if (m_open && m_owner != owner)
        return false;
    // Opens are not counted: after two by the same owner, one close() releases it.
    m_open = true;
    m_owner = owner;
    return true;
}

void SystemClipboard::close()
{
    m_open = false;
    m_owner = nullptr;
}

bool SystemClipboard::isFormatAvailable(unsigned format) const
{
    if (format != CF_BITMAP)
        return false;
    const QClipboard* board = systemClipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && data->hasImage();
}

QImage SystemClipboard::bitmap() const
{
    const QClipboard* board = systemClipboard();
    return board ? board->image() : QImage();
}

void SystemClipboard::setBitmap(const QImage& image)
{
    if (QClipboard* board = systemClipboard())
        board->setImage(image);
}

} // namespace app
