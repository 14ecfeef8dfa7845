#pragma once
// A window for running pages in tests: it notes, in order, the timers set
// and killed and the video hosts made and gone, keeps the rectangles it was
// asked to repaint and counts its closes. Hosts keep the frame on show and
// may outlive the window.

#include "model/ports/RunWindow.h"
#include "platform/media/video/VideoWindow.h"

#include <QImage>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

namespace kvtest {

class RecordingRunWindow : public model::RunWindow {
public:
    using Calls = std::vector<std::string>;

    class Host : public media::VideoWindow {
    public:
        explicit Host(std::shared_ptr<Calls> calls) : m_calls(std::move(calls)) {}
        ~Host() override { m_calls->push_back("host gone"); }
        void showVideoFrame(const QImage& frame, const QRect& where) override
        {
            this->frame = frame;
            this->where = where;
        }
        QImage frame;
        QRect where;

    private:
        std::shared_ptr<Calls> m_calls;
    };

    // The calls noted since the last take.
    Calls take()
    {
        Calls calls;
        calls.swap(*m_calls);
        return calls;
    }

    void invalidate(const win::Rect& rect, bool) override { invalidated.push_back(rect); }
    void setRunTimer(int id, int ms) override { m_calls->push_back("set " + std::to_string(id) + " " + std::to_string(ms)); }
    void killRunTimer(int id) override { m_calls->push_back("kill " + std::to_string(id)); }
    std::unique_ptr<media::VideoWindow> createVideoHost(const win::Rect& r) override
    {
        m_calls->push_back("host " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right)
                           + "," + std::to_string(r.bottom));
        auto host = std::make_unique<Host>(m_calls);
        lastHost = host.get();
        return host;
    }
    media::SoundNotifyWindow* soundWindow() override { return nullptr; }
    void closeWindow() override { ++closes; }

    std::vector<win::Rect> invalidated;
    int closes = 0;
    // The host made last; gone when the object dropped it.
    Host* lastHost = nullptr;

private:
    std::shared_ptr<Calls> m_calls = std::make_shared<Calls>();
};

} // namespace kvtest
