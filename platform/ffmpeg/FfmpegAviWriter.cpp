/*
 * Writes an AVI file through libavformat. open builds the whole chain into one Encoder: the output
 * context, a Motion JPEG encoder at a fixed quantizer, an optional PCM sound stream, the file and
 * its header, a reusable YUV picture and packet, and a BGRA-to-YUV converter. It keeps the Encoder
 * only when every step succeeded. write converts each 32-bit frame into the picture and hands it
 * to encode, which moves the packets into the file; writeSound packs samples straight into
 * packets. finish flushes, writes the trailer and drops the Encoder, so later calls fail until the
 * next open.
 */
#include "FfmpegAviWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace tiravel {

struct FfmpegAviWriter::Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVStream* sound = nullptr;
    std::int64_t soundSamples = 0;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t index = 0;
    bool headerWritten = false;

    // Runs on a half-built Encoder too, when open returns early; every free call here accepts the
    // null pointers left by steps that never ran.
    ~Encoder()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

FfmpegAviWriter::FfmpegAviWriter()
{
    // The log level is process-wide in FFmpeg, so this also governs every other FFmpeg user in the
    // program.
    av_log_set_level(AV_LOG_ERROR);
}

FfmpegAviWriter::~FfmpegAviWriter() = default;

bool FfmpegAviWriter::open(const std::string& path, int width, int height, int framesPerSecond, int soundSampleRate)
{
    // Any file still open is dropped here without a trailer.
    encoder_.reset();
    auto e = std::make_unique<Encoder>();
    // This generic text stands for every failure below that sets no text of its own; it is cleared
    // only on success, and the partial Encoder is freed by the early return.
    error_ = "cannot write " + path;
    if (avformat_alloc_output_context2(&e->format, nullptr, "avi", path.c_str()) < 0)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) {
        error_ = "no Motion JPEG encoder";
        return false;
    }
    e->stream = avformat_new_stream(e->format, nullptr);
    e->codec = avcodec_alloc_context3(codec);
    if (!e->stream || !e->codec)
        return false;
    e->codec->width = width;
    e->codec->height = height;
    // The codec counts time in frames: at 25 fps the picture with pts 50 starts at 2 s.
    e->codec->time_base = AVRational {1, framesPerSecond};
    e->codec->framerate = AVRational {framesPerSecond, 1};
    // Full-range 4:2:0, which halves the colour planes in both directions, hence the even width
    // and height the header asks for.
    e->codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // Fixed quantizer 10 instead of a bit rate; with QSCALE the encoder takes each picture's
    // quality, which write copies from global_quality.
    e->codec->flags |= AV_CODEC_FLAG_QSCALE;
    e->codec->global_quality = FF_QP2LAMBDA * 10;
    e->codec->thread_count = 1;
    if (e->format->oformat->flags & AVFMT_GLOBALHEADER)
        e->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e->codec, codec, nullptr) < 0)
        return false;
    // Copied after avcodec_open2 so the stream carries what the open encoder settled on.
    avcodec_parameters_from_context(e->stream->codecpar, e->codec);
    e->stream->time_base = e->codec->time_base;
    // Every stream must exist before the header is written below.
    if (soundSampleRate > 0 && !addSoundStream(*e, soundSampleRate))
        return false;
    if (avio_open(&e->format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    if (avformat_write_header(e->format, nullptr) < 0)
        return false;
    e->headerWritten = true;
    e->picture = av_frame_alloc();
    e->packet = av_packet_alloc();
    if (!e->picture || !e->packet)
        return false;
    e->picture->format = e->codec->pix_fmt;
    e->picture->width = width;
    e->picture->height = height;
    if (av_frame_get_buffer(e->picture, 0) < 0)
        return false;
    // Same size in and out: the converter only changes the pixel format, from the 0xFFRRGGBB words
    // of a VideoFrame read as BGRA bytes.
    e->scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUVJ420P, SWS_BILINEAR,
        nullptr, nullptr, nullptr);
    if (!e->scaler)
        return false;
    error_.clear();
    encoder_ = std::move(e);
    return true;
}

// Uncompressed samples need no encoder: each block is written as it comes.
bool FfmpegAviWriter::addSoundStream(Encoder& e, int sampleRate)
{
    e.sound = avformat_new_stream(e.format, nullptr);
    if (!e.sound)
        return false;
    AVCodecParameters& p = *e.sound->codecpar;
    p.codec_type = AVMEDIA_TYPE_AUDIO;
    p.codec_id = AV_CODEC_ID_PCM_S16LE;
    p.sample_rate = sampleRate;
    av_channel_layout_default(&p.ch_layout, 1);
    p.format = AV_SAMPLE_FMT_S16;
    p.bits_per_coded_sample = 16;
    // Two bytes per block: one 16-bit sample of one channel; at 44100 Hz the bit rate is 705600
    // bit/s.
    p.block_align = 2;
    p.bit_rate = 16LL * sampleRate;
    e.sound->time_base = AVRational {1, sampleRate};
    return true;
}

bool FfmpegAviWriter::writeSound(const std::int16_t* samples, std::size_t count)
{
    if (!encoder_ || !encoder_->sound) {
        error_ = "no sound track";
        return false;
    }
    Encoder& e = *encoder_;
    if (count == 0)
        return true;
    // The shared packet gets a new buffer of two bytes per sample.
    if (av_new_packet(e.packet, static_cast<int>(count * 2)) < 0) {
        error_ = "out of memory";
        return false;
    }
    // Bytes are written low first whatever the machine's order: sample -2 becomes 0xFFFE, stored
    // as FE FF.
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint16_t>(samples[i]);
        e.packet->data[2 * i] = static_cast<uint8_t>(v & 0xFF);
        e.packet->data[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    // Timestamps count the samples written before this block; writing the header may change the
    // stream's time base, hence the rescale from 1/sampleRate.
    e.packet->pts = e.packet->dts = e.soundSamples;
    e.packet->duration = static_cast<std::int64_t>(count);
    av_packet_rescale_ts(e.packet, AVRational {1, e.sound->codecpar->sample_rate}, e.sound->time_base);
    e.packet->stream_index = e.sound->index;
    e.packet->flags |= AV_PKT_FLAG_KEY;
    e.soundSamples += static_cast<std::int64_t>(count);
    if (av_interleaved_write_frame(e.format, e.packet) < 0) {
        error_ = "cannot write the sound";
        return false;
    }
    return true;
}

bool FfmpegAviWriter::encode(bool flush)
{
    Encoder& e = *encoder_;
    // A null frame starts draining; the loop then collects every packet the encoder still holds.
    if (avcodec_send_frame(e.codec, flush ? nullptr : e.picture) < 0)
        return false;
    for (;;) {
        const int got = avcodec_receive_packet(e.codec, e.packet);
        // EAGAIN means the encoder wants the next picture and EOF that draining is over; both are
        // success.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        // Packet times come in frames and go into the stream's time base, which the header may
        // have changed.
        av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
        e.packet->stream_index = e.stream->index;
        if (av_interleaved_write_frame(e.format, e.packet) < 0)
            return false;
    }
}

bool FfmpegAviWriter::write(const VideoFrame& frame)
{
    // Also rejects a call with no file open, under the same text.
    if (!encoder_ || frame.width != encoder_->codec->width || frame.height != encoder_->codec->height) {
        error_ = "picture of the wrong size";
        return false;
    }
    Encoder& e = *encoder_;
    // The encoder may still hold a reference to the previous picture's buffer; this gives a buffer
    // that can be overwritten.
    if (av_frame_make_writable(e.picture) < 0)
        return false;
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(frame.pixels.data())};
    // Four bytes per pixel: a row 640 wide spans 2560 bytes.
    const int strides[1] = {frame.width * 4};
    sws_scale(e.scaler, planes, strides, 0, frame.height, e.picture->data, e.picture->linesize);
    // Pictures are numbered 0, 1, 2… in the codec's frame time base.
    e.picture->pts = e.index++;
    e.picture->quality = e.codec->global_quality;
    if (!encode(false)) {
        error_ = "cannot encode a picture";
        return false;
    }
    return true;
}

bool FfmpegAviWriter::finish()
{
    if (!encoder_)
        return false;
    // The trailer is written only when the flush succeeded; the Encoder is destroyed either way,
    // which closes the file.
    const bool ok = encode(true) && av_write_trailer(encoder_->format) == 0;
    encoder_.reset();
    if (!ok)
        error_ = "cannot finish the file";
    return ok;
}

} // namespace tiravel
