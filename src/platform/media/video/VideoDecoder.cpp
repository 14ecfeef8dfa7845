#include "platform/media/video/VideoDecoder.h"

#include "platform/media/video/FfmpegLibrary.h"
#include "platform/win/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <unistd.h>

namespace media {

namespace {

// Rates outside this range are taken for damage and replaced by the default.
constexpr double kMinFramesPerSecond = 0.01;
constexpr double kMaxFramesPerSecond = 1000.0;
constexpr AVRational kDefaultRate{25, 1};
constexpr int kMaxAudioRate = 384000;

// Only reached once open() found the libraries.
const FfmpegLibrary& av()
{
    return *FfmpegLibrary::get();
}

struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { av().avcodec_free_context(&c); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

CodecContextPtr openDecoder(const AVStream* stream)
{
    const AVCodec* codec = av().avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
        return nullptr;
    CodecContextPtr context(av().avcodec_alloc_context3(codec));
    if (!context || av().avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        return nullptr;
    // Decoding happens on the user-interface thread, one frame when it is due.
    context->thread_count = 1;
    if (av().avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

} // namespace

struct VideoDecoder::Context {
    AVFormatContext* format = nullptr;
    CodecContextPtr video;
    AVPacket* packet = av().av_packet_alloc();
    AVFrame* decoded = av().av_frame_alloc();
    // The last picture decoded, which stands in for frames that cannot be.
    AVFrame* previous = av().av_frame_alloc();
    SwsContext* scaler = nullptr;
    int stream = -1;
    int width = 0;
    int height = 0;
    AVRational rate = kDefaultRate;
    // Presentation times of the frames in stream units, ascending, unique.
    std::vector<std::int64_t> times;
    // The frame the decoder gives next when read on; -1 when not known.
    std::int64_t next = -1;
    bool drained = false;
    QImage cached;
    std::int64_t cachedIndex = -1;
    PcmFormat audioFormat;
    std::vector<std::uint8_t> audio;

    ~Context()
    {
        av().sws_freeContext(scaler);
        av().av_frame_free(&previous);
        av().av_frame_free(&decoded);
        av().av_packet_free(&packet);
        video.reset();
        av().avformat_close_input(&format);
    }
};

namespace {

using Context = VideoDecoder::Context;

// The sound track, decoded while the packets are indexed.
struct AudioTrack {
    int stream = -1;
    CodecContextPtr codec;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    // The input the resampler was set up for; frames that differ are dropped.
    int inRate = 0;
    int inFormat = -1;
    int inChannels = 0;
    bool full = false;

    ~AudioTrack()
    {
        av().swr_free(&resampler);
        av().av_frame_free(&frame);
    }
};

std::int64_t packetTime(const AVPacket* packet)
{
    return packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
}

// Opens the file with the library, only when it is a regular file: a FIFO
// would block the library's open and a device would be read without end.
// The library opens the very file checked, through the name of the checked
// descriptor (where /proc is not there, by its own name).
bool openFormat(Context& c, const QString& nativePath)
{
    const QByteArray path = QFile::encodeName(nativePath);
    const int fd = win::openRegularDescriptor(path.constData());
    if (fd < 0)
        return false;
    const QByteArray checked = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray& name = ::access(checked.constData(), R_OK) == 0 ? checked : path;
    // Only AVI, and only from the file itself: a file that claims another
    // container (a playlist, say) must not make the library open other
    // files or addresses.
    const AVInputFormat* avi = av().av_find_input_format("avi");
    AVDictionary* options = nullptr;
    av().av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avi != nullptr ? av().avformat_open_input(&c.format, name.constData(), avi, &options) : -1;
    av().av_dict_free(&options);
    ::close(fd);
    return opened >= 0;
}

bool openInput(Context& c, const QString& nativePath)
{
    if (!openFormat(c, nativePath))
        return false;
    if (av().avformat_find_stream_info(c.format, nullptr) < 0)
        return false;
    c.stream = av().av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (c.stream < 0)
        return false;
    AVStream* stream = c.format->streams[c.stream];
    const AVCodecParameters* par = stream->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > VideoDecoder::kMaxDimension
        || par->height > VideoDecoder::kMaxDimension)
        return false;
    c.width = par->width;
    c.height = par->height;
    c.video = openDecoder(stream);
    if (!c.video || c.packet == nullptr || c.decoded == nullptr || c.previous == nullptr)
        return false;
    const AVRational rate = av().av_guess_frame_rate(c.format, stream, nullptr);
    const double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    c.rate = fps >= kMinFramesPerSecond && fps <= kMaxFramesPerSecond ? rate : kDefaultRate;
    return true;
}

void openAudio(Context& c, AudioTrack& audio)
{
    audio.stream = av().av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, c.stream, nullptr, 0);
    if (audio.stream < 0)
        return;
    audio.codec = openDecoder(c.format->streams[audio.stream]);
    audio.frame = av().av_frame_alloc();
    if (!audio.codec || audio.frame == nullptr)
        audio.stream = -1;
}

bool setUpResampler(Context& c, AudioTrack& audio, const AVFrame* frame)
{
    const int channels = frame->ch_layout.nb_channels;
    if (frame->sample_rate <= 0 || frame->sample_rate > kMaxAudioRate || channels <= 0)
        return false;
    AVChannelLayout in{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av().av_channel_layout_default(&in, channels);
    else if (av().av_channel_layout_copy(&in, &frame->ch_layout) < 0)
        return false;
    const int outChannels = channels == 1 ? 1 : 2;
    AVChannelLayout out{};
    av().av_channel_layout_default(&out, outChannels);
    const int result = av().swr_alloc_set_opts2(&audio.resampler, &out, AV_SAMPLE_FMT_S16, frame->sample_rate, &in,
                                           AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    av().av_channel_layout_uninit(&in);
    av().av_channel_layout_uninit(&out);
    if (result < 0 || av().swr_init(audio.resampler) < 0)
        return false;
    audio.inRate = frame->sample_rate;
    audio.inFormat = frame->format;
    audio.inChannels = channels;
    c.audioFormat = PcmFormat{outChannels, 16, frame->sample_rate};
    return true;
}

void appendAudioFrame(Context& c, AudioTrack& audio, const AVFrame* frame)
{
    if (audio.resampler == nullptr) {
        if (!setUpResampler(c, audio, frame)) {
            audio.full = true;
            return;
        }
    }
    if (frame->sample_rate != audio.inRate || frame->format != audio.inFormat
        || frame->ch_layout.nb_channels != audio.inChannels || frame->nb_samples <= 0)
        return;
    const int maxOut = av().swr_get_out_samples(audio.resampler, frame->nb_samples);
    if (maxOut <= 0)
        return;
    const std::int64_t block = c.audioFormat.blockAlign();
    const std::int64_t bytes = std::int64_t(maxOut) * block;
    const std::int64_t have = std::int64_t(c.audio.size());
    if (have + bytes > VideoDecoder::kMaxAudioBytes) {
        audio.full = true;
        return;
    }
    c.audio.resize(std::size_t(have + bytes));
    std::uint8_t* out = c.audio.data() + have;
    const int converted = av().swr_convert(audio.resampler, &out, maxOut,
                                      const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    c.audio.resize(std::size_t(have + std::max(converted, 0) * block));
}

void decodeAudioPacket(Context& c, AudioTrack& audio, const AVPacket* packet)
{
    if (audio.full || av().avcodec_send_packet(audio.codec.get(), packet) < 0)
        return;
    while (!audio.full && av().avcodec_receive_frame(audio.codec.get(), audio.frame) == 0) {
        appendAudioFrame(c, audio, audio.frame);
        av().av_frame_unref(audio.frame);
    }
}

// One pass over the file: the time of every video frame, and the sound.
bool indexPackets(Context& c, AudioTrack& audio)
{
    std::int64_t counted = 0;
    while (av().av_read_frame(c.format, c.packet) >= 0) {
        if (c.packet->stream_index == c.stream && c.packet->size > 0) {
            // A packet without times is taken to follow the one before it.
            const std::int64_t time = packetTime(c.packet);
            c.times.push_back(time != AV_NOPTS_VALUE ? time : (c.times.empty() ? 0 : c.times.back() + 1));
            if (++counted >= VideoDecoder::kMaxFrames) {
                av().av_packet_unref(c.packet);
                break;
            }
        } else if (c.packet->stream_index == audio.stream) {
            decodeAudioPacket(c, audio, c.packet);
        }
        av().av_packet_unref(c.packet);
    }
    if (audio.stream >= 0)
        decodeAudioPacket(c, audio, nullptr);
    std::sort(c.times.begin(), c.times.end());
    c.times.erase(std::unique(c.times.begin(), c.times.end()), c.times.end());
    return !c.times.empty();
}

bool seekTo(Context& c, std::int64_t index)
{
    c.next = -1;
    c.drained = false;
    av().av_frame_unref(c.previous);
    av().avcodec_flush_buffers(c.video.get());
    return av().av_seek_frame(c.format, c.stream, c.times[std::size_t(index)], AVSEEK_FLAG_BACKWARD) >= 0
           || av().av_seek_frame(c.format, c.stream, c.times.front(), AVSEEK_FLAG_BACKWARD) >= 0;
}

// Where a decoded picture belongs; a picture without a time follows the last.
std::int64_t indexOf(const Context& c, const AVFrame* frame)
{
    const std::int64_t time = frame->best_effort_timestamp;
    if (time == AV_NOPTS_VALUE)
        return std::max<std::int64_t>(c.next, 0);
    const auto it = std::lower_bound(c.times.begin(), c.times.end(), time);
    return std::min<std::int64_t>(it - c.times.begin(), std::int64_t(c.times.size()) - 1);
}

// Feeds the decoder its next video packet; false at the end of the file.
bool feedDecoder(Context& c)
{
    while (!c.drained) {
        if (av().av_read_frame(c.format, c.packet) < 0) {
            c.drained = true;
            av().avcodec_send_packet(c.video.get(), nullptr);
            return true;
        }
        // An empty packet would read as the end of the stream.
        const bool ours = c.packet->stream_index == c.stream && c.packet->size > 0;
        const int sent = ours ? av().avcodec_send_packet(c.video.get(), c.packet) : -1;
        av().av_packet_unref(c.packet);
        if (sent >= 0)
            return true;
    }
    return false;
}

QImage convert(Context& c, const AVFrame* frame)
{
    if (frame->width <= 0 || frame->height <= 0 || frame->width > VideoDecoder::kMaxDimension
        || frame->height > VideoDecoder::kMaxDimension)
        return {};
    c.scaler = av().sws_getCachedContext(c.scaler, frame->width, frame->height, AVPixelFormat(frame->format), c.width,
                                    c.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (c.scaler == nullptr)
        return {};
    QImage image(c.width, c.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    std::uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (av().sws_scale(c.scaler, frame->data, frame->linesize, 0, frame->height, dst, dstStride) <= 0)
        return {};
    return image;
}

// Decodes on until the frame at or after `index` comes out. When the file
// gives out first (a damaged or cut frame), the last picture before it
// stands in.
QImage decodeFrame(Context& c, std::int64_t index)
{
    for (;;) {
        const int received = av().avcodec_receive_frame(c.video.get(), c.decoded);
        if (received == AVERROR(EAGAIN)) {
            if (!feedDecoder(c))
                break;
            continue;
        }
        if (received < 0)
            break;
        const std::int64_t at = indexOf(c, c.decoded);
        c.next = at + 1;
        const bool reached = at >= index;
        QImage image = reached ? convert(c, c.decoded) : QImage();
        av().av_frame_unref(c.previous);
        av().av_frame_move_ref(c.previous, c.decoded);
        if (reached)
            return image;
    }
    c.next = -1;
    QImage image = c.previous->buf[0] != nullptr ? convert(c, c.previous) : QImage();
    av().av_frame_unref(c.previous);
    return image;
}

} // namespace

VideoDecoder::VideoDecoder(std::unique_ptr<Context> context) : m(std::move(context)) {}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const QString& nativePath)
{
    // Without FFmpeg no file opens, as with a file no decoder is there for.
    if (FfmpegLibrary::get() == nullptr)
        return nullptr;
    auto c = std::make_unique<Context>();
    if (!openInput(*c, nativePath))
        return nullptr;
    {
        AudioTrack audio;
        openAudio(*c, audio);
        if (!indexPackets(*c, audio))
            return nullptr;
    }
    if (!seekTo(*c, 0))
        return nullptr;
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(c)));
}

int VideoDecoder::width() const { return m->width; }
int VideoDecoder::height() const { return m->height; }
std::int64_t VideoDecoder::frameCount() const { return std::int64_t(m->times.size()); }
std::int64_t VideoDecoder::rateNum() const { return m->rate.num; }
std::int64_t VideoDecoder::rateDen() const { return m->rate.den; }

std::int64_t VideoDecoder::frameToMs(std::int64_t frame) const
{
    return std::int64_t(__int128(frame) * 1000 * m->rate.den / m->rate.num);
}

std::int64_t VideoDecoder::msToFrame(std::int64_t ms) const
{
    return std::int64_t(__int128(ms) * m->rate.num / (__int128(1000) * m->rate.den));
}

const PcmFormat& VideoDecoder::audioFormat() const { return m->audioFormat; }
const std::vector<std::uint8_t>& VideoDecoder::audioSamples() const { return m->audio; }

void VideoDecoder::releaseAudio()
{
    std::vector<std::uint8_t>().swap(m->audio);
}

QImage VideoDecoder::frame(std::int64_t index)
{
    if (index == m->cachedIndex)
        return m->cached;
    // Reading on is cheaper than seeking for a frame a little ahead.
    constexpr std::int64_t kReadAhead = 16;
    if (m->next < 0 || index < m->next || index > m->next + kReadAhead) {
        if (!seekTo(*m, index))
            return {};
    }
    m->cached = decodeFrame(*m, index);
    m->cachedIndex = m->cached.isNull() ? -1 : index;
    return m->cached;
}

} // namespace media
