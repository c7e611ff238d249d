// Writes the synthetic reference sounds of the media library and their
// README into a folder:
//     tiravel4-make-sounds FOLDER
#include "media/ReferenceSounds.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiravel4-make-sounds FOLDER\n");
        return 2;
    }
    return tiravel::writeReferenceSounds(argv[1]) ? 0 : 1;
}
