/*
 * Maps the capture failures the program knows to fixed French, English and Spanish texts, chosen
 * by the therapist's language. Any other code's device text passes through unchanged.
 */
#include "CaptureErrors.h"

namespace tiravel {

namespace {

constexpr TriText kNoInput {"Aucune entrée audio (microphone) n'est disponible",
    "No audio input device (microphone) is available", "No hay ninguna entrada de audio (micrófono) disponible"};
// The format named here must match the rate, sample size and channel count the recorder actually
// asks for.
constexpr TriText kFormat {"L'entrée audio n'accepte pas le format 22050 Hz, 16 bit, mono",
    "The audio input device does not accept the 22050 Hz, 16 bit, mono format",
    "La entrada de audio no acepta el formato 22050 Hz, 16 bit, mono"};
constexpr TriText kLost {"L'entrée audio a été perdue pendant l'acquisition (microphone débranché ?)",
    "The audio input device was lost during capture (microphone unplugged?)",
    "Se perdió la entrada de audio durante la adquisición (¿micrófono desconectado?)"};

} // namespace

std::string captureErrorText(DeviceResult code, const std::string& deviceText, Language language)
{
    switch (code) {
    // A bad device id gets the same text as a missing input device.
    case kNoInputDevice:
    case kBadDeviceId: return kNoInput.in(language);
    case kFormatRefused: return kFormat.in(language);
    case kDeviceLost: return kLost.in(language);
    // Any other code, success included, returns deviceText exactly as given.
    default: return deviceText;
    }
}

} // namespace tiravel
