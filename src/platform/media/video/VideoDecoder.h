#pragma once
// An AVI file decoded with FFmpeg: the pictures of its first video stream by
// frame number, and its first audio stream as one block of PCM samples.
//
// Files come from outside: a file that cannot be read fails to open, a frame
// that cannot be decoded comes back null, and nothing reads past what the
// file holds. Sizes are capped by the named limits below. Not thread-safe:
// one user at a time.

#include "platform/media/audio/PcmFormat.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

class VideoDecoder {
public:
    static constexpr int kMaxDimension = 8192;
    static constexpr std::int64_t kMaxFrames = std::int64_t(1) << 22;
    // Sound beyond this many bytes of 16-bit samples is left silent.
    static constexpr std::int64_t kMaxAudioBytes = std::int64_t(256) << 20;

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Null when the file cannot be opened or holds no video stream with at
    // least one frame that a decoder is there for.
    static std::unique_ptr<VideoDecoder> open(const QString& nativePath);

    int width() const;
    int height() const;
    // At least 1.
    std::int64_t frameCount() const;
    // Frames per second as a fraction num / den, both above 0.
    std::int64_t rateNum() const;
    std::int64_t rateDen() const;
    // The start of a frame in milliseconds, and the frame that starts at or
    // before a time; both for frames and times of 0 and above.
    std::int64_t frameToMs(std::int64_t frame) const;
    std::int64_t msToFrame(std::int64_t ms) const;

    // The sound track, 16-bit with one or two channels; empty when the file
    // has none or it cannot be decoded.
    const PcmFormat& audioFormat() const;
    const std::vector<std::uint8_t>& audioSamples() const;
    void releaseAudio();

    // The picture of a frame as Format_RGB32 at width() x height(); null when
    // it cannot be decoded. ASSUMPTION: 0 <= index < frameCount().
    QImage frame(std::int64_t index);

    // The decoding state, known to VideoDecoder.cpp only.
    struct Context;

private:
    explicit VideoDecoder(std::unique_ptr<Context> context);
    std::unique_ptr<Context> m;
};

} // namespace media
