/*
 * Plays video files through libavformat and libavcodec in the caller's thread. open checks the
 * file, opens the demuxer and the decoder of the best video stream into a Decoder, decodes the
 * first picture, then decodes the first sound track whole in a pass of its own with a second
 * demuxer. decodeNext feeds packets until the decoder yields a picture, converts it to BGRA in
 * frame_ and makes it opaque; step counts the pictures, and tick steps as many times as the
 * elapsed time at the file's frame rate calls for. fail and close reset the open state, so a
 * failed open leaves nothing open.
 */
#include "FfmpegMediaPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tiravel {

namespace {

// A longer sound track is cut here: nobody plays a library video for minutes,
// and a long film must not fill the memory at open.
constexpr std::int64_t kMaxTrackSeconds = 120;

// Compares the packed form, so the planar variants of these formats pass as well; these are
// exactly the formats sampleAt converts.
bool readableSampleFormat(AVSampleFormat format)
{
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL: return true;
    default: return false;
    }
}

// Sample i of a channel of a decoded sound frame, from -1 to 1.
double sampleAt(const AVFrame& sound, int channel, int i)
{
    const auto format = static_cast<AVSampleFormat>(sound.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const std::uint8_t* data = sound.extended_data[planar ? channel : 0];
    // Interleaved samples alternate channels: in stereo, sample 3 of channel 1 sits at 3*2+1 = 7.
    const int index = planar ? i : i * sound.ch_layout.nb_channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
    // Unsigned 8-bit is centred on 128: byte 0 gives -1, byte 128 gives 0.
    case AV_SAMPLE_FMT_U8: return (data[index] - 128) / 128.0;
    case AV_SAMPLE_FMT_S16: return reinterpret_cast<const std::int16_t*>(data)[index] / 32768.0;
    case AV_SAMPLE_FMT_S32: return reinterpret_cast<const std::int32_t*>(data)[index] / 2147483648.0;
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(data)[index];
    case AV_SAMPLE_FMT_DBL: return reinterpret_cast<const double*>(data)[index];
    default: return 0;
    }
}

// Appends a decoded sound frame to the track, its channels averaged.
void appendMono(const AVFrame& sound, std::size_t limit, std::vector<std::int16_t>& samples)
{
    const int channels = sound.ch_layout.nb_channels;
    if (channels <= 0 || !readableSampleFormat(static_cast<AVSampleFormat>(sound.format)))
        return;
    // Stops in the middle of a frame once the track reaches the limit.
    for (int i = 0; i < sound.nb_samples && samples.size() < limit; ++i) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sampleAt(sound, c, i);
        // Scaled back by 32768, so 16-bit samples come back unchanged.
        const double value = std::clamp(std::round(sum / channels * 32768.0), -32768.0, 32767.0);
        samples.push_back(static_cast<std::int16_t>(value));
    }
}

// The file's first sound track, decoded whole in a pass of its own; empty
// when it has none or it cannot be decoded.
SoundTrack decodeSoundTrack(const std::string& path)
{
    struct Pass {
        AVFormatContext* format = nullptr;
        AVCodecContext* codec = nullptr;
        AVPacket* packet = av_packet_alloc();
        AVFrame* sound = av_frame_alloc();
        ~Pass()
        {
            av_frame_free(&sound);
            av_packet_free(&packet);
            avcodec_free_context(&codec);
            avformat_close_input(&format);
        }
    } pass;
    SoundTrack track;
    const AVCodec* decoder = nullptr;
    if (!pass.packet || !pass.sound || avformat_open_input(&pass.format, path.c_str(), nullptr, nullptr) < 0
        || avformat_find_stream_info(pass.format, nullptr) < 0)
        return track;
    const int stream = av_find_best_stream(pass.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder)
        return track;
    pass.codec = avcodec_alloc_context3(decoder);
    if (!pass.codec || avcodec_parameters_to_context(pass.codec, pass.format->streams[stream]->codecpar) < 0)
        return track;
    pass.codec->thread_count = 1;
    // A rate outside 1 to 384000 leaves the track empty.
    if (avcodec_open2(pass.codec, decoder, nullptr) < 0 || pass.codec->sample_rate <= 0
        || pass.codec->sample_rate > 384000)
        return track;
    track.sampleRate = pass.codec->sample_rate;
    // At 48000 Hz the cap is 120 * 48000 = 5,760,000 samples.
    const auto limit = static_cast<std::size_t>(kMaxTrackSeconds * track.sampleRate);
    bool more = true;
    while (more && track.samples.size() < limit) {
        // At the end of the file a null packet drains the decoder, so its last frames still come
        // out; the loop then ends.
        more = av_read_frame(pass.format, pass.packet) >= 0;
        if (!more)
            avcodec_send_packet(pass.codec, nullptr);
        else if (pass.packet->stream_index == stream)
            avcodec_send_packet(pass.codec, pass.packet);
        // Packets of other streams are skipped but still released.
        av_packet_unref(pass.packet);
        // Everything the decoder has is taken before the next packet is read.
        while (avcodec_receive_frame(pass.codec, pass.sound) == 0) {
            appendMono(*pass.sound, limit, track.samples);
            av_frame_unref(pass.sound);
        }
    }
    // A track with no samples reports rate 0 as well.
    if (track.samples.empty())
        track.sampleRate = 0;
    return track;
}

} // namespace

// The open file: its demuxer, the video decoder and the converter to 32-bit pixels.
struct FfmpegMediaPlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;
    int stream = -1;
    bool drained = false; // the end of the file was sent to the decoder

    // Every free call accepts null, so a Decoder abandoned midway through open is freed the same
    // way.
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
    // Process-wide like every FFmpeg log level; failures reach the caller through errorText
    // instead.
    av_log_set_level(AV_LOG_QUIET);
}

FfmpegMediaPlayer::~FfmpegMediaPlayer() = default;

bool FfmpegMediaPlayer::isOpen() const
{
    return decoder_ != nullptr;
}

// close leaves error_ alone, so the text set here survives it.
bool FfmpegMediaPlayer::fail(const std::string& text)
{
    error_ = text;
    close();
    return false;
}

bool FfmpegMediaPlayer::open(const std::string& path)
{
    // error_ is cleared after close, so a failure of the previous file does not linger.
    close();
    error_.clear();
    std::error_code ec;
    // The error_code overload does not throw; an unreachable path counts as a missing file.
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
    // decodeNext works on decoder_, so it must hold the Decoder before the first picture is
    // decoded.
    decoder_ = std::move(d);
    framesShown_ = 0;
    // Keeps decodeNext's own text when it set one; an empty text means the file simply ended
    // before a picture.
    if (!decodeNext())
        return fail(error_.empty() ? "no picture in " + path : error_);
    framesShown_ = 1;
    // Decoded only after the first picture succeeded; a file whose sound fails still opens, with
    // an empty track.
    track_ = decodeSoundTrack(path);
    return true;
}

void FfmpegMediaPlayer::close()
{
    playing_ = false;
    decoder_.reset();
    frame_ = VideoFrame {};
    track_ = SoundTrack {};
    framesShown_ = 0;
}

bool FfmpegMediaPlayer::decodeNext()
{
    Decoder& d = *decoder_;
    for (;;) {
        // Pictures already decoded are taken first; EAGAIN means the decoder needs another packet.
        const int received = avcodec_receive_frame(d.codec, d.picture);
        if (received == 0)
            break;
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN)) {
            error_ = "broken picture data";
            return false;
        }
        // Once drained, EAGAIN can only mean no more pictures: false with no error text marks the
        // end.
        if (d.drained)
            return false;
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            // A failed read is taken as the end of the file: the null packet drains the decoder
            // and the loop takes what remains.
            d.drained = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        // Packets of other streams are skipped; only a refused video packet is an error.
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
    // The cached converter is reused while the size and pixel format stay the same.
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
    // The source may carry no alpha; forcing the top byte keeps every pixel 0xFFRRGGBB as
    // VideoFrame requires.
    for (std::uint32_t& p : frame_.pixels)
        p |= 0xFF000000u;
    av_frame_unref(d.picture);
    return true;
}

bool FfmpegMediaPlayer::step()
{
    if (!decoder_)
        return false;
    // At the end of the file the player stays open and the last picture stays; only a decoding
    // error closes it.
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
    // Counting starts from the picture on show, so a resumed play does not catch up on frames
    // already shown.
    playStartFrame_ = framesShown_;
}

void FfmpegMediaPlayer::tick(std::int64_t nowMs)
{
    if (!playing_)
        return;
    // Truncated count of frames due: started at frame 1 at 25 fps, 400 ms later gives 1 + 10 = 11,
    // so ten steps.
    const auto due = playStartFrame_ + static_cast<std::int32_t>((nowMs - playStartMs_) * frameRate_ / 1000.0);
    // A failed step clears playing_, so the loop ends and the handler is called once; an error has
    // also closed the player.
    while (playing_ && framesShown_ < due) {
        if (!step()) {
            playing_ = false;
            notifyStop();
        }
    }
}

void FfmpegMediaPlayer::stop()
{
    // Stopping on request keeps the picture and does not call the stop handler.
    playing_ = false;
}

} // namespace tiravel
