#include "editor/controls/Artwork.h"

#include "editor/ResourceStrings.h"
#include "platform/app/BitmapResource.h"
#include "platform/win/WorkerThreads.h"

#include <QString>

#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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

// Makes the pictures on a worker thread; the program's end waits for it.
void prepareOnWorker(std::vector<std::shared_future<QImage>> pictures)
{
    static std::mutex mutex;
    static std::vector<std::jthread> workers;
    const std::lock_guard lock(mutex);
    workers.emplace_back([pictures = std::move(pictures)] {
        for (const std::shared_future<QImage>& picture : pictures)
            picture.wait();
    });
    win::keepOffCallersCpu(workers.back().native_handle());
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
