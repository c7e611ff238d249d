// Writes the 49 synthetic piano notes of the landmark tool into a folder:
//     tiravel4-make-piano FOLDER
#include "evaluation/PianoNotes.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiravel4-make-piano FOLDER\n");
        return 2;
    }
    return tiravel::writePianoNotes(argv[1]) ? 0 : 1;
}
