#include "FfmpegMediaPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <filesystem>

namespace tiravel {

// The open file: its demuxer, the video decoder and the converter to 32-bit pixels.
struct FfmpegMediaPlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;
    int stream = -1;
    bool drained = false; // the end of the file was sent to the decoder

    ~Decoder()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

FfmpegMediaPlayer::FfmpegMediaPlayer()
{
    av_log_set_level(AV_LOG_QUIET);
}

FfmpegMediaPlayer::~FfmpegMediaPlayer() = default;

bool FfmpegMediaPlayer::isOpen() const
{
    return decoder_ != nullptr;
}

bool FfmpegMediaPlayer::fail(const std::string& text)
{
    error_ = text;
    close();
    return false;
}

bool FfmpegMediaPlayer::open(const std::string& path)
{
    close();
    error_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return fail("no such file: " + path);
    auto d = std::make_unique<Decoder>();
    if (avformat_open_input(&d->format, path.c_str(), nullptr, nullptr) < 0)
        return fail("unreadable media file: " + path);
    if (avformat_find_stream_info(d->format, nullptr) < 0)
        return fail("no stream information: " + path);
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec)
        return fail("no video stream or no decoder: " + path);
    AVStream* stream = d->format->streams[d->stream];
    d->codec = avcodec_alloc_context3(codec);
    if (!d->codec || avcodec_parameters_to_context(d->codec, stream->codecpar) < 0)
        return fail("decoder not available: " + path);
    d->codec->thread_count = 1;
    if (avcodec_open2(d->codec, codec, nullptr) < 0)
        return fail("decoder not available: " + path);
    d->packet = av_packet_alloc();
    d->picture = av_frame_alloc();
    if (!d->packet || !d->picture)
        return fail("out of memory");
    const AVRational rate = av_guess_frame_rate(d->format, stream, nullptr);
    frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    decoder_ = std::move(d);
    framesShown_ = 0;
    if (!decodeNext())
        return fail(error_.empty() ? "no picture in " + path : error_);
    framesShown_ = 1;
    return true;
}

void FfmpegMediaPlayer::close()
{
    playing_ = false;
    decoder_.reset();
    frame_ = VideoFrame {};
    framesShown_ = 0;
}

bool FfmpegMediaPlayer::decodeNext()
{
    Decoder& d = *decoder_;
    for (;;) {
        const int received = avcodec_receive_frame(d.codec, d.picture);
        if (received == 0)
            break;
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN)) {
            error_ = "broken picture data";
            return false;
        }
        if (d.drained)
            return false;
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            d.drained = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index == d.stream && avcodec_send_packet(d.codec, d.packet) < 0) {
            av_packet_unref(d.packet);
            error_ = "broken picture data";
            return false;
        }
        av_packet_unref(d.packet);
    }
    const int w = d.picture->width;
    const int h = d.picture->height;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        error_ = "picture of an impossible size";
        return false;
    }
    d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(d.picture->format), w, h,
        AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) {
        error_ = "unknown picture format";
        return false;
    }
    frame_.width = w;
    frame_.height = h;
    frame_.pixels.resize(static_cast<std::size_t>(w) * h);
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(frame_.pixels.data())};
    const int strides[1] = {w * 4};
    sws_scale(d.scaler, d.picture->data, d.picture->linesize, 0, h, planes, strides);
    for (std::uint32_t& p : frame_.pixels)
        p |= 0xFF000000u;
    av_frame_unref(d.picture);
    return true;
}

bool FfmpegMediaPlayer::step()
{
    if (!decoder_)
        return false;
    if (!decodeNext()) {
        if (!error_.empty())
            close();
        return false;
    }
    ++framesShown_;
    return true;
}

void FfmpegMediaPlayer::play(std::int64_t nowMs)
{
    if (!decoder_)
        return;
    playing_ = true;
    playStartMs_ = nowMs;
    playStartFrame_ = framesShown_;
}

void FfmpegMediaPlayer::tick(std::int64_t nowMs)
{
    if (!playing_)
        return;
    const auto due = playStartFrame_ + static_cast<std::int32_t>((nowMs - playStartMs_) * frameRate_ / 1000.0);
    while (playing_ && framesShown_ < due) {
        if (!step()) {
            playing_ = false;
            notifyStop();
        }
    }
}

void FfmpegMediaPlayer::stop()
{
    playing_ = false;
}

} // namespace tiravel
