// tiravel4-voice-sweep: writes the validation sweep of synthetic sustained
// vowels (men, women, children; jitter, shimmer and noise defects; the ends
// of the F0 range; voiceless files) into a folder, with its manifest
// sweep.csv, for the validity page's generator.
#include "audio/VoiceSweep.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiravel4-voice-sweep FOLDER\n");
        return 2;
    }
    if (!tiravel::writeVoiceSweep(argv[1])) {
        std::fprintf(stderr, "tiravel4-voice-sweep: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
