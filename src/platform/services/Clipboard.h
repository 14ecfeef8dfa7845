#pragma once
// The platform's clipboard as the program uses it: opened by one owner at a
// time, asked for a format, read and written as a bitmap. The system
// clipboard sits on QClipboard's image; tests put an image there on the
// offscreen platform or install a fake.

#include <QImage>

#include <memory>

class QObject;

namespace app {

// Clipboard formats, with the platform's values.
enum ClipboardFormat : unsigned { CF_BITMAP = 2 };

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False while another owner has it open.
    virtual bool open(const QObject* owner) = 0;
    virtual void close() = 0;
    virtual bool isFormatAvailable(unsigned format) const = 0;
    // The CF_BITMAP contents; a null image when there are none.
    virtual QImage bitmap() const = 0;
    virtual void setBitmap(const QImage& image) = 0;
};

// Over QGuiApplication's clipboard; without an application object it holds
// nothing.
class SystemClipboard : public Clipboard {
public:
    bool open(const QObject* owner) override;
    void close() override;
    bool isFormatAvailable(unsigned format) const override;
    QImage bitmap() const override;
    void setBitmap(const QImage& image) override;

private:
    bool m_open = false;
    const QObject* m_owner = nullptr;
};

// The installed clipboard (AppServices.h).
Clipboard& clipboard();

// Keeps the clipboard open for one owner and closes it on every path.
class ClipboardLock {
public:
    explicit ClipboardLock(const QObject* owner) : m_open(clipboard().open(owner)) {}
    ~ClipboardLock()
    {
        if (m_open)
            clipboard().close();
    }
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;
    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

} // namespace app
