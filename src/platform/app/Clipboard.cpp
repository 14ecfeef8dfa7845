/*
 * Gives the program one replaceable clipboard, by default backed by Qt's. Callers reach it through
 * clipboard(), and setClipboard swaps in another. In SystemClipboard, open and close only keep
 * track of the owner; the image itself goes straight to and from Qt.
 */
#include "platform/app/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace app {
namespace {

QClipboard* systemClipboard()
{
    // Without a QGuiApplication there is no clipboard to ask: reads then find nothing and writes
    // are dropped.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                         : nullptr;
}

std::unique_ptr<Clipboard>& installed()
{
    static std::unique_ptr<Clipboard> clipboard = std::make_unique<SystemClipboard>();
    return clipboard;
}

} // namespace

bool SystemClipboard::open(const QObject* owner)
{
    // The same owner may open it again, as the platform allows.
    if (m_open && m_owner != owner)
        return false;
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

Clipboard& clipboard()
{
    return *installed();
}

std::unique_ptr<Clipboard> setClipboard(std::unique_ptr<Clipboard> clipboard)
{
    if (!clipboard)
        clipboard = std::make_unique<SystemClipboard>();
    // After the swap the parameter holds the previous clipboard, which goes to the caller.
    // References obtained from clipboard() earlier still point to that one.
    installed().swap(clipboard);
    return clipboard;
}

} // namespace app
