#include "editor/controls/Artwork.h"

#include "editor/resources/ResourceStrings.h"
#include "platform/framework/BitmapResource.h"
#include "platform/win/WorkerThreads.h"

#include <QString>

#include <deque>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace editor {

namespace {

// Every picture is made once, by the thread that first waits for it.
template <typename Key>
class PictureCache {
public:
    // The pictures are the editor's resources, registered by the first cache
    // made, whatever program reads them.
    explicit PictureCache(QImage (*make)(Key)) : m_make(make) { editor::initResources(); }

    std::shared_future<QImage> find(const Key& key)
    {
        const std::lock_guard lock(m_mutex);
        auto found = m_pictures.find(key);
        if (found == m_pictures.end())
            found = m_pictures.emplace(key, std::async(std::launch::deferred, m_make, key).share()).first;
        return found->second;
    }

private:
    QImage (*m_make)(Key);
    std::mutex m_mutex;
    std::map<Key, std::shared_future<QImage>> m_pictures;
};

PictureCache<int>& bitmaps()
{
    static PictureCache<int> cache(&app::loadBitmapResource);
    return cache;
}

PictureCache<QString>& imageFiles()
{
    static PictureCache<QString> cache([](QString path) { return QImage(path); });
    return cache;
}

// Makes the pictures on one worker thread, in the order they were asked
// for: two workers would wait for each other (the first picture read loads
// the image plug-ins under Qt's lock) and give the scheduler one more thread
// to place. The program's end waits for it.
class PictureWorker {
public:
    void add(std::vector<std::shared_future<QImage>> pictures)
    {
        const std::lock_guard lock(m_mutex);
        m_queue.insert(m_queue.end(), std::make_move_iterator(pictures.begin()),
                       std::make_move_iterator(pictures.end()));
        if (m_running)
            return;
        // A worker that found the queue empty has ended, or is ending.
        if (m_thread.joinable())
            m_thread.join();
        m_running = true;
        m_thread = std::jthread([this] { run(); });
        win::keepOffCallersCpu(m_thread.native_handle());
    }

private:
    void run()
    {
        for (;;) {
            std::shared_future<QImage> next;
            {
                const std::lock_guard lock(m_mutex);
                if (m_queue.empty()) {
                    m_running = false;
                    return;
                }
                next = std::move(m_queue.front());
                m_queue.pop_front();
            }
            next.wait();
        }
    }

    std::mutex m_mutex;
    std::deque<std::shared_future<QImage>> m_queue;
    bool m_running = false;
    std::jthread m_thread;
};

void prepareOnWorker(std::vector<std::shared_future<QImage>> pictures)
{
    static PictureWorker worker;
    worker.add(std::move(pictures));
}

} // namespace

void preparePictures(const QStringList& paths, std::initializer_list<int> bitmapIds)
{
    std::vector<std::shared_future<QImage>> pictures;
    for (const QString& path : paths)
        pictures.push_back(imageFiles().find(path));
    for (int id : bitmapIds)
        pictures.push_back(bitmaps().find(id));
    prepareOnWorker(std::move(pictures));
}

QImage loadBitmapResource(int id)
{
    return bitmaps().find(id).get();
}

QImage loadImageFile(const QString& path)
{
    return imageFiles().find(path).get();
}

} // namespace editor
