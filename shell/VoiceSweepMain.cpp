// tiravel4-voice-sweep: writes the validation sweep of synthetic sustained
// vowels (men, women, children; jitter, shimmer and noise defects; the ends
// of the F0 range; voiceless files) into a folder, with its manifest
// sweep.csv, for the validity page's generator.
#include "audio/VoiceSweep.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    constexpr const char* usage = "usage: tiravel4-voice-sweep FOLDER\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    // An option is never taken for the folder: the sweep would land in a
    // folder named after it.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(usage, stderr);
        return 2;
    }
    if (!tiravel::writeVoiceSweep(argv[1])) {
        std::fprintf(stderr, "tiravel4-voice-sweep: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
