/*
 * Gives the video tests a clip whose content they can predict and a clock they move by hand.
 * writeAvi sets up the streams, writes the header, sends each picture and its sound through the
 * encoders into the file, then flushes them and writes the trailer. One flag runs through these
 * steps: once it is false the remaining ones are skipped, but the clean-up still happens. frameOf
 * turns a picture back into its frame number by the colours writeAvi painted.
 */
#pragma once
// Tiny AVI files written with FFmpeg's own muxer and encoders, for the video
// tests: uncompressed frames, each of one colour that tells its number, and
// optionally 16-bit mono sound whose samples tell the frame they belong to.

#include "platform/services/AppServices.h"

#include <QColor>
#include <QImage>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>

namespace kvvideo {

struct AviSpec {
    int frames = 10;
    int framesPerSecond = 10;
    int width = 16;
    int height = 16;
    // Sound at this rate (0: none); every sample of frame i is 1000 * (i + 1).
    int audioRate = 0;
};

// The colour of frame i.
inline QColor frameColour(int i)
{
    // Frame 4 is (90, 175, 148). Red reaches 250 at frame 12 and would leave the valid range at
    // 13, which limits how many frames can be told apart.
    return QColor(20 * i + 10, 255 - 20 * i, (i * 37) % 256);
}

// The frame a picture shows, by its top-left pixel; -1 when none matches.
inline int frameOf(const QImage& image, int frames = 12)
{
    if (image.isNull())
        return -1;
    const QColor c = image.pixelColor(0, 0);
    for (int i = 0; i < frames; ++i) {
        // An exact match is enough because the frames are stored uncompressed. Frames numbered
        // past the count passed in are not found.
        if (frameColour(i) == c)
            return i;
    }
    return -1;
}

inline std::int16_t sampleOfFrame(int i)
{
    // Starts at 1000, so that frame 0 differs from silence, and fits 16 bits up to frame 31.
    return std::int16_t(1000 * (i + 1));
}

namespace detail {

// Hands one frame to the encoder and writes out every packet it has ready. A null frame tells the
// encoder that no more will come, so that it gives up what it still holds.
inline bool drain(AVFormatContext* out, AVCodecContext* encoder, AVStream* stream, const AVFrame* frame)
{
    if (avcodec_send_frame(encoder, frame) < 0)
        return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    while (avcodec_receive_packet(encoder, packet) == 0) {
        // The muxer may choose another time base when the header is written, so times are
        // converted from the encoder's units.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so one packet serves
        // the whole loop. A failed write is remembered while the loop goes on.
        ok = av_interleaved_write_frame(out, packet) >= 0 && ok;
    }
    av_packet_free(&packet);
    return ok;
}

inline AVCodecContext* addStream(AVFormatContext* out, AVCodecID id, AVStream*& stream)
{
    const AVCodec* codec = avcodec_find_encoder(id);
    stream = avformat_new_stream(out, nullptr);
    // The caller frees the context; the stream belongs to out and goes with it.
    return codec != nullptr && stream != nullptr ? avcodec_alloc_context3(codec) : nullptr;
}

inline bool openStream(AVCodecContext* encoder, AVStream* stream)
{
    if (avcodec_open2(encoder, encoder->codec, nullptr) < 0)
        return false;
    stream->time_base = encoder->time_base;
    // The parameters are copied after opening, since the encoder may fill in some of them then.
    return avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
}

} // namespace detail

// Writes the file; false when FFmpeg refuses.
inline bool writeAvi(const QString& path, const AviSpec& spec)
{
    using namespace detail;
    const QByteArray name = path.toUtf8();
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "avi", name.constData()) < 0)
        return false;
    AVStream* videoStream = nullptr;
    AVCodecContext* video = addStream(out, AV_CODEC_ID_RAWVIDEO, videoStream);
    AVStream* audioStream = nullptr;
    AVCodecContext* audio = spec.audioRate > 0 ? addStream(out, AV_CODEC_ID_PCM_S16LE, audioStream) : nullptr;
    bool ok = video != nullptr && (spec.audioRate == 0 || audio != nullptr);
    if (ok) {
        video->width = spec.width;
        video->height = spec.height;
        video->pix_fmt = AV_PIX_FMT_BGR24;
        // One tick per frame, so a frame's number serves as its time stamp.
        video->time_base = AVRational{1, spec.framesPerSecond};
        video->framerate = AVRational{spec.framesPerSecond, 1};
        ok = openStream(video, videoStream);
    }
    if (ok && audio != nullptr) {
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        audio->sample_rate = spec.audioRate;
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->time_base = AVRational{1, spec.audioRate};
        ok = openStream(audio, audioStream);
    }
    ok = ok && avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(out, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    // Rounds down; a rate that is a multiple of the frame rate keeps sound and picture in step, as
    // 8000 at 10 frames a second gives 800.
    const int samplesPerFrame = spec.audioRate / spec.framesPerSecond;
    for (int i = 0; ok && i < spec.frames; ++i) {
        // Drops the last buffer and resets the fields, so format and size are set anew each time
        // round.
        av_frame_unref(frame);
        frame->format = AV_PIX_FMT_BGR24;
        frame->width = spec.width;
        frame->height = spec.height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        const QColor c = frameColour(i);
        for (int y = 0; ok && y < spec.height; ++y) {
            // Rows may be padded, so the step from one to the next is linesize and not three bytes
            // times the width.
            std::uint8_t* row = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
            for (int x = 0; x < spec.width; ++x) {
                row[3 * x] = std::uint8_t(c.blue());
                row[3 * x + 1] = std::uint8_t(c.green());
                row[3 * x + 2] = std::uint8_t(c.red());
            }
        }
        frame->pts = i;
        ok = ok && drain(out, video, videoStream, frame);
        if (ok && audio != nullptr) {
            av_frame_unref(frame);
            frame->format = AV_SAMPLE_FMT_S16;
            frame->sample_rate = spec.audioRate;
            frame->nb_samples = samplesPerFrame;
            av_channel_layout_default(&frame->ch_layout, 1);
            ok = av_frame_get_buffer(frame, 0) >= 0;
            auto* samples = reinterpret_cast<std::int16_t*>(frame->data[0]);
            for (int s = 0; ok && s < samplesPerFrame; ++s)
                samples[s] = sampleOfFrame(i);
            // Sound is timed in samples: with 800 to a frame, frame 3 begins at 2400.
            frame->pts = std::int64_t(i) * samplesPerFrame;
            ok = ok && drain(out, audio, audioStream, frame);
        }
    }
    av_frame_free(&frame);
    // Both encoders are flushed before the trailer, which closes the file's contents.
    ok = ok && drain(out, video, videoStream, nullptr);
    ok = ok && (audio == nullptr || drain(out, audio, audioStream, nullptr));
    ok = ok && av_write_trailer(out) >= 0;
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // The I/O handle is stored in out, so it is closed before out is freed.
    avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

// Puts a hand-moved clock in place for the life of the scope.
class ClockScope {
public:
    ClockScope() : ClockScope(std::make_unique<app::ManualVideoClock>()) {}
    void advance(std::int64_t ms) { m_clock->advance(ms); }

private:
    // Takes the raw pointer before ownership moves into the services. This relies on m_clock being
    // declared before m_scope: the other way round, the pointer would be read from an emptied
    // unique_ptr.
    explicit ClockScope(std::unique_ptr<app::ManualVideoClock> clock)
        : m_clock(clock.get()), m_scope([&] {
              app::AppServices services;
              services.videoClock = std::move(clock);
              return services;
          }())
    {
    }

    app::ManualVideoClock* m_clock;
    app::ScopedAppServices m_scope;
};

} // namespace kvvideo
