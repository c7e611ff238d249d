#pragma once

#include <string>

namespace tiravel {

// The recorder tool as the other windows use it.
class SoundRecorder {
public:
    virtual ~SoundRecorder() = default;

    // Prepares the recorder and shows it until the user closes it; returns
    // the name of the sound saved last (RecordingSession::kUnknownSoundName
    // when none has been).
    virtual std::string recordSound() = 0;
    // A new patient record: the next suggested name counts from 1 again.
    virtual void resetSaveCounter() = 0;
};

} // namespace tiravel
