// Writes the synthetic demonstration database and its README into one or
// more folders (the database page's folder and the statistics folder):
//     tiravel4-make-demo-database FOLDER...
#include "media/DemoDatabase.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tiravel4-make-demo-database FOLDER...\n");
        return 2;
    }
    return tiravel::writeDemoDatabase(std::vector<std::string>(argv + 1, argv + argc)) ? 0 : 1;
}
