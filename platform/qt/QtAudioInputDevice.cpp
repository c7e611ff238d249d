/*
 * Implements the capture device over Qt Multimedia's QAudioSource, feeding a queue of caller-owned
 * wave buffers. The recorder opens a device with a format, prepares and adds buffers, then starts.
 * fill copies the source's bytes into the oldest queued buffer and hands each full one back,
 * oldest first. Each notification to the listener (opened, data, closed, lost) is posted to
 * context_ and runs later from the event loop, never inside the call that caused it;
 * pumpNotifications runs pending ones. A source error or removal stops capture, and then reset
 * must return the queued buffers before close accepts.
 */
#include "QtAudioInputDevice.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace tiravel {

namespace {

// Room for the buffers a recorder keeps queued; more only grows the list once.
constexpr std::size_t kQueueReserve = 16;

// How much sound the sound server may gather before it hands it over: half
// a live buffer. Left unset, the server picks the fragment itself, which
// PulseAudio documents as about two seconds for a source whose latency it
// can adjust (a sound card), and the screens would show the voice that much
// later. A buffer is still returned only when full.
constexpr qint64 kFragmentMicroseconds = 25000;

// For example 16 bits, one channel and 22050 samples per second give "16-bit mono 22050 Hz"; two
// channels give "16-bit 2-channel 22050 Hz".
QString formatText(const WaveFormatRecord& format)
{
    return QStringLiteral("%1-bit %2 %3 Hz")
        .arg(format.bitsPerSample)
        .arg(format.channels == 1 ? QStringLiteral("mono") : QStringLiteral("%1-channel").arg(format.channels))
        .arg(format.samplesPerSec);
}

QString sourceErrorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError: return QStringLiteral("the device could not be opened");
    case QAudio::IOError: return QStringLiteral("reading from the device failed");
    case QAudio::UnderrunError: return QStringLiteral("the device stopped delivering sound");
    case QAudio::FatalError: return QStringLiteral("the sound system stopped the device");
    case QAudio::NoError: break;
    }
    return QStringLiteral("no error");
}

bool toQtFormat(const WaveFormatRecord& format, QAudioFormat& qtFormat)
{
    // Only PCM with at least one channel and a non-zero rate is mapped. 8-bit samples are unsigned
    // and 16-bit ones signed, as in WAV data; any other width is refused.
    if (format.formatTag != kWaveFormatPCM || format.channels == 0 || format.samplesPerSec == 0)
        return false;
    if (format.bitsPerSample == 8)
        qtFormat.setSampleFormat(QAudioFormat::UInt8);
    else if (format.bitsPerSample == 16)
        qtFormat.setSampleFormat(QAudioFormat::Int16);
    else
        return false;
    qtFormat.setChannelCount(format.channels);
    qtFormat.setSampleRate(static_cast<int>(format.samplesPerSec));
    return true;
}

} // namespace

QtAudioInputDevice::QtAudioInputDevice()
{
    queue_.reserve(kQueueReserve);
    // The list-change signal runs onInputsChanged with context_ as the receiver, so the connection
    // lasts only as long as context_.
    QObject::connect(&mediaDevices_, &QMediaDevices::audioInputsChanged, &context_, [this] { onInputsChanged(); });
}

QtAudioInputDevice::~QtAudioInputDevice()
{
    // Stops the stream without posting anything, so the listener hears nothing from a destroyed
    // device.
    stopSource();
}

std::uint32_t QtAudioInputDevice::deviceCount() const
{
    return static_cast<std::uint32_t>(QMediaDevices::audioInputs().size());
}

DeviceResult QtAudioInputDevice::fail(DeviceResult code, const QString& text) const
{
    // texts_ is mutable so const queries can record text. It keeps the latest text per code, which
    // errorText returns in place of the default.
    texts_[code] = text.toStdString();
    return code;
}

DeviceResult QtAudioInputDevice::resolve(std::int32_t deviceId, QAudioDevice& device) const
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (inputs.isEmpty())
        return fail(kNoInputDevice, QStringLiteral("No audio input device is available (no microphone or sound server found)"));
    // -1 stands for the system's default input; any other id indexes the current device list, so
    // ids follow the order QMediaDevices reports.
    if (deviceId == -1) {
        device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return fail(kNoInputDevice, QStringLiteral("No default audio input device is available"));
        return kDeviceOk;
    }
    // For example with two devices, id 2 fails with kBadDeviceId and the text "... number 2 (2
    // available)".
    if (deviceId < 0 || deviceId >= inputs.size())
        return fail(kBadDeviceId, QStringLiteral("There is no audio input device number %1 (%2 available)")
                                      .arg(deviceId).arg(inputs.size()));
    device = inputs.at(deviceId);
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::checkFormat(const QAudioDevice& device, const WaveFormatRecord& format,
    QAudioFormat& qtFormat) const
{
    // qtFormat is only an output for the caller; open builds the source from it.
    if (!toQtFormat(format, qtFormat) || !device.isFormatSupported(qtFormat))
        return fail(kFormatRefused, QStringLiteral("The audio input device \"%1\" does not accept %2 sound")
                                        .arg(device.description(), formatText(format)));
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::capabilities(std::int32_t deviceId, DeviceCaps& caps) const
{
    QAudioDevice device;
    if (const DeviceResult result = resolve(deviceId, device))
        return result;
    caps.name = device.description().toStdString();
    caps.formats.reset();
    // Bit v of caps.formats is set for each PCM format index from 1 up that maps to a Qt format
    // the device accepts; index 0 is never tested and stays clear after the reset.
    for (int v = 1; v < kPCMFormatCount; ++v) {
        QAudioFormat qtFormat;
        if (toQtFormat(MakePCMFormatRecord(static_cast<TPCMFormat>(v)), qtFormat) && device.isFormatSupported(qtFormat))
            caps.formats.set(static_cast<std::size_t>(v));
    }
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::query(std::int32_t deviceId, const WaveFormatRecord& format)
{
    QAudioDevice device;
    QAudioFormat qtFormat;
    if (const DeviceResult result = resolve(deviceId, device))
        return result;
    return checkFormat(device, format, qtFormat);
}

DeviceResult QtAudioInputDevice::open(std::int32_t deviceId, const WaveFormatRecord& format,
    AudioInputListener& listener)
{
    // One source per object: a second open is refused until close.
    if (source_)
        return fail(kDeviceFailed, QStringLiteral("The audio input device is already open"));
    QAudioDevice device;
    QAudioFormat qtFormat;
    if (const DeviceResult result = resolve(deviceId, device))
        return result;
    if (const DeviceResult result = checkFormat(device, format, qtFormat))
        return result;
    source_ = std::make_unique<QAudioSource>(device, qtFormat);
    // The fragment is given in bytes: at 22050 Hz, 16-bit mono, 25000 microseconds is 551 frames,
    // about 1102 bytes.
    source_->setBufferSize(qtFormat.bytesForDuration(kFragmentMicroseconds));
    // State changes reach onStateChanged through context_, which is how a source error after start
    // is noticed.
    QObject::connect(source_.get(), &QAudioSource::stateChanged, &context_,
        [this](QAudio::State state) { onStateChanged(state); });
    openDevice_ = device;
    listener_ = &listener;
    // position_ and lost_ start over with each open, so a device lost earlier can be opened again
    // after close.
    position_ = 0;
    lost_ = false;
    // Posted, so deviceOpened runs only after open has returned kDeviceOk.
    post(&QtAudioInputDevice::deliverOpened);
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::prepare(WaveHeader& header)
{
    // Preparing only checks and marks the header; the data stays where the caller put it, and fill
    // writes into it in place.
    if (header.data == nullptr || header.bufferLength == 0)
        return fail(kDeviceFailed, QStringLiteral("An audio buffer without data cannot be prepared"));
    header.prepared = true;
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::unprepare(WaveHeader& header)
{
    // A buffer still in the queue may yet be written, so it stays prepared.
    if (header.queued)
        return kBuffersQueued;
    header.prepared = false;
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::addBuffer(WaveHeader& header)
{
    if (!source_)
        return kDeviceNotOpen;
    if (lost_)
        return kDeviceLost;
    if (!header.prepared)
        return kBufferUnprepared;
    // bytesRecorded restarts at 0 and fill appends to it. fill runs at once so sound already
    // waiting lands without the next readyRead, but only while capturing.
    header.queued = true;
    header.bytesRecorded = 0;
    queue_.push_back(&header);
    fill();
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::start()
{
    if (!source_)
        return kDeviceNotOpen;
    if (lost_)
        return kDeviceLost;
    // After stop the source is suspended and only resumes. The first start, or the first after
    // reset, starts the source in pull mode and takes its QIODevice.
    if (source_->state() == QAudio::SuspendedState) {
        source_->resume();
    } else if (!started_) {
        input_ = source_->start();
        // A failed start is undone completely, so a later start tries afresh.
        if (input_ == nullptr || source_->error() != QAudio::NoError) {
            const QString reason = sourceErrorText(source_->error());
            stopSource();
            return fail(kDeviceFailed, QStringLiteral("Capture from \"%1\" could not start: %2")
                                           .arg(openDevice_.description(), reason));
        }
        started_ = true;
        // readyRead is connected once per started stream; stopSource removes it.
        QObject::connect(input_, &QIODevice::readyRead, &context_, [this] { fill(); });
    }
    capturing_ = true;
    fill();
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::stop()
{
    if (!source_)
        return kDeviceNotOpen;
    // Suspending keeps the stream and what it has gathered; with capturing_ false, fill also
    // leaves that sound unread until start.
    if (capturing_ && started_)
        source_->suspend();
    capturing_ = false;
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::reset()
{
    if (!source_)
        return kDeviceNotOpen;
    // stopSource clears started_, so the next start restarts the source instead of resuming it.
    stopSource();
    for (WaveHeader* header : queue_) {
        header->queued = false;
        // Each queued buffer goes back with what it holds so far, oldest first; bytesRecorded
        // tells how much that is.
        post(&QtAudioInputDevice::deliverData, header);
    }
    queue_.clear();
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::close()
{
    if (!source_)
        return kDeviceNotOpen;
    // Buffers still queued must first come back, filled through fill or returned by reset.
    if (!queue_.empty())
        return kBuffersQueued;
    stopSource();
    source_.reset();
    openDevice_ = QAudioDevice();
    // Posted after any data notifications from reset, so the listener gets its buffers before
    // deviceClosed.
    post(&QtAudioInputDevice::deliverClosed);
    return kDeviceOk;
}

DeviceResult QtAudioInputDevice::position(std::uint64_t& bytes) const
{
    if (!source_)
        return kDeviceNotOpen;
    // Bytes copied into buffers since open; stop and reset leave it as it is.
    bytes = position_;
    return kDeviceOk;
}

std::string QtAudioInputDevice::errorText(DeviceResult code) const
{
    const auto found = texts_.find(code);
    return found != texts_.end() ? found->second : defaultDeviceErrorText(code);
}

void QtAudioInputDevice::pumpNotifications()
{
    // Runs the pending events on the calling thread, which include the posted notifications.
    QCoreApplication::processEvents();
}

// Copies what the source holds into the oldest queued buffer until it is
// full, returns it, and goes on with the next one; a partly filled buffer
// waits for more sound.
void QtAudioInputDevice::fill()
{
    while (capturing_ && input_ != nullptr && !queue_.empty()) {
        WaveHeader& header = *queue_.front();
        // For example, a 2205-byte buffer (50 ms of 16-bit mono at 22050 Hz) that got 1000 bytes
        // asks for 1205 next time; reading all 1205 completes it and hands it back.
        const qint64 wanted = header.bufferLength - header.bytesRecorded;
        const qint64 got = input_->read(reinterpret_cast<char*>(header.data) + header.bytesRecorded, wanted);
        // Nothing to read now; the next readyRead calls fill again.
        if (got <= 0)
            return;
        header.bytesRecorded += static_cast<std::uint32_t>(got);
        position_ += static_cast<std::uint64_t>(got);
        if (got < wanted)
            return;
        // The buffer leaves the queue before the post, so it is no longer queued when the listener
        // sees it.
        queue_.erase(queue_.begin());
        header.queued = false;
        post(&QtAudioInputDevice::deliverData, &header);
    }
}

// Stops the stream (the queued buffers keep what they hold); the state change
// this causes carries no error and is not taken for a lost device.
void QtAudioInputDevice::stopSource()
{
    capturing_ = false;
    started_ = false;
    // Disconnecting readyRead keeps a late signal from calling fill on a stopped stream; input_
    // belongs to the source and is only forgotten here.
    if (input_ != nullptr)
        QObject::disconnect(input_, nullptr, &context_, nullptr);
    input_ = nullptr;
    if (source_)
        source_->stop();
}

void QtAudioInputDevice::onStateChanged(QAudio::State state)
{
    // started_ is already false when stopSource calls stop, so only a stop with an error set that
    // the program did not ask for counts as a loss.
    if (state == QAudio::StoppedState && started_ && source_->error() != QAudio::NoError)
        reportLost(sourceErrorText(source_->error()));
}

void QtAudioInputDevice::onInputsChanged()
{
    if (!source_ || lost_)
        return;
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    // The open device is looked up by QAudioDevice equality in the new list; when it is not there,
    // the loss is reported as a removal.
    if (std::find(inputs.begin(), inputs.end(), openDevice_) == inputs.end())
        reportLost(QStringLiteral("the device was removed"));
}

// Capture ends; the queued buffers stay queued until the recorder resets
// and closes the device.
void QtAudioInputDevice::reportLost(const QString& reason)
{
    // Reported once per open, though both the state change and the device list may report it;
    // lost_ also makes addBuffer and start answer kDeviceLost.
    if (lost_)
        return;
    lost_ = true;
    stopSource();
    fail(kDeviceLost, QStringLiteral("The audio input device \"%1\" was lost during capture: %2")
                          .arg(openDevice_.description(), reason));
    post(&QtAudioInputDevice::deliverLost);
}

void QtAudioInputDevice::post(void (QtAudioInputDevice::*deliver)(WaveHeader*), WaveHeader* header)
{
    // Qt::QueuedConnection defers the call to context_'s event loop. The lambda holds this and the
    // header pointer, so both must still be valid when it runs.
    QMetaObject::invokeMethod(&context_, [this, deliver, header] { (this->*deliver)(header); }, Qt::QueuedConnection);
}

void QtAudioInputDevice::deliverOpened(WaveHeader*)
{
    if (listener_ != nullptr)
        listener_->deviceOpened();
}

void QtAudioInputDevice::deliverData(WaveHeader* header)
{
    if (listener_ != nullptr)
        listener_->deviceData(*header);
}

void QtAudioInputDevice::deliverClosed(WaveHeader*)
{
    // listener_ is cleared before the call, so any notification that runs after this one finds no
    // listener and is dropped.
    AudioInputListener* listener = listener_;
    listener_ = nullptr;
    if (listener != nullptr)
        listener->deviceClosed();
}

void QtAudioInputDevice::deliverLost(WaveHeader*)
{
    if (listener_ != nullptr)
        listener_->deviceError(kDeviceLost);
}

} // namespace tiravel
