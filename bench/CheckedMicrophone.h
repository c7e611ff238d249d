#pragma once

// A microphone that checks what it captures against what the virtual
// microphone was fed: the soak tool's count of lost, repeated and reordered
// buffers, made where the samples leave the sound system, before the screen.
#include "audio/AudioInputDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tiravel::bench {

// The pipe of the virtual microphone is fed one loop of samples over and
// over. After each open the first captured samples find their place in the
// loop; every later sample must be the next one of the loop. A lost,
// repeated or reordered buffer shows as a break, after which the check
// finds its place again; samples that have no place in the loop (never fed)
// are counted apart.
class CapturedStreamCheck {
public:
    explicit CapturedStreamCheck(std::vector<std::int16_t> loop)
        : loop_(std::move(loop))
    {
    }

    // A new capture: its samples may start anywhere in the loop.
    void restart() { aligned_ = false; }

    void check(const std::int16_t* samples, std::size_t count)
    {
        ++buffers;
        std::size_t at = 0;
        while (at < count) {
            if (!aligned_) {
                at = align(samples, count, at);
                continue;
            }
            if (samples[at] != loop_[next_]) {
                ++breaks;
                aligned_ = false;
                continue;
            }
            ++checkedSamples;
            next_ = (next_ + 1) % loop_.size();
            ++at;
        }
    }

    long buffers = 0;
    long checkedSamples = 0;
    long breaks = 0;
    long unplacedSamples = 0;

private:
    static constexpr std::size_t kWindow = 64; // samples that pin a place in the loop

    // Looks for the place of samples[at..at+kWindow) in the loop, skipping
    // the silence a sound server may send before the voice arrives; returns
    // where checking goes on (count when the buffer is used up or its
    // samples have no place).
    std::size_t align(const std::int16_t* samples, std::size_t count, std::size_t at)
    {
        while (at < count && samples[at] == 0)
            ++at;
        if (count - at < kWindow)
            return count;
        for (std::size_t place = 0; place < loop_.size(); ++place) {
            if (matchesAt(place, samples + at)) {
                next_ = place;
                aligned_ = true;
                return at;
            }
        }
        unplacedSamples += static_cast<long>(count - at);
        return count;
    }

    bool matchesAt(std::size_t place, const std::int16_t* samples) const
    {
        for (std::size_t i = 0; i < kWindow; ++i)
            if (loop_[(place + i) % loop_.size()] != samples[i])
                return false;
        return true;
    }

    std::vector<std::int16_t> loop_;
    std::size_t next_ = 0;
    bool aligned_ = false;
};

// Passes every call to the real microphone and every captured buffer
// through the check on its way to the program.
class CheckedMicrophone final : public AudioInputDevice, private AudioInputListener {
public:
    CheckedMicrophone(AudioInputDevice& device, CapturedStreamCheck& check)
        : device_(device)
        , check_(check)
    {
    }

    std::uint32_t deviceCount() const override { return device_.deviceCount(); }
    DeviceResult capabilities(std::int32_t deviceId, DeviceCaps& caps) const override
    {
        return device_.capabilities(deviceId, caps);
    }
    DeviceResult query(std::int32_t deviceId, const WaveFormatRecord& format) override
    {
        return device_.query(deviceId, format);
    }
    DeviceResult open(std::int32_t deviceId, const WaveFormatRecord& format, AudioInputListener& listener) override
    {
        listener_ = &listener;
        check_.restart();
        return device_.open(deviceId, format, *this);
    }
    DeviceResult prepare(WaveHeader& header) override { return device_.prepare(header); }
    DeviceResult unprepare(WaveHeader& header) override { return device_.unprepare(header); }
    DeviceResult addBuffer(WaveHeader& header) override { return device_.addBuffer(header); }
    DeviceResult start() override { return device_.start(); }
    DeviceResult stop() override { return device_.stop(); }
    DeviceResult reset() override { return device_.reset(); }
    DeviceResult close() override { return device_.close(); }
    DeviceResult position(std::uint64_t& bytes) const override { return device_.position(bytes); }
    std::string errorText(DeviceResult code) const override { return device_.errorText(code); }
    void pumpNotifications() override { device_.pumpNotifications(); }

private:
    void deviceOpened() override { listener_->deviceOpened(); }
    void deviceData(WaveHeader& header) override
    {
        std::vector<std::int16_t>& samples = scratch_;
        samples.resize(header.bytesRecorded / 2);
        std::memcpy(samples.data(), header.data, samples.size() * 2);
        check_.check(samples.data(), samples.size());
        listener_->deviceData(header);
    }
    void deviceClosed() override { listener_->deviceClosed(); }
    void deviceError(DeviceResult code) override { listener_->deviceError(code); }

    AudioInputDevice& device_;
    CapturedStreamCheck& check_;
    AudioInputListener* listener_ = nullptr;
    std::vector<std::int16_t> scratch_;
};

} // namespace tiravel::bench
