// The voice-disorder classification file of the reference folder.

#include "FuzzSupport.h"

#include "shell/VoiceDisorderTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    // The scratch file is static, so every input rewrites one file named as the French
    // classification file, and write truncates it before each read.
    static const fuzz::ScratchFile file(classificationFileName(Language::French));
    // A fresh table for each input, so entries left by an earlier input cannot pass or fail the
    // checks below.
    VoiceDisorderTable table;
    table.readFile(file.write(data, size));
    fuzz::check(table.count() <= VoiceDisorderTable::kCapacity, "at most the table's capacity of entries");
    for (const VoiceDisorder& entry : table.entries()) {
        fuzz::check(entry.code >= 0 && entry.code <= 9999, "each code is 0..9999");
        fuzz::check(entry.label.size() <= VoiceDisorderTable::kMaxLabelLength, "each label is at most 128 bytes");
    }
    return 0;
}
