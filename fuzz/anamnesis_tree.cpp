// The anamnesis file of the reference folder: the tree and what each entry
// inserts into the patient document.

#include "FuzzSupport.h"

#include "patient/AnamnesisTree.h"

namespace {

void visit(const std::vector<tiravel::AnamnesisEntry>& entries, int depth)
{
    using namespace tiravel;
    fuzz::check(entries.empty() || depth <= 2, "the tree has chapters, topics and phrases only");
    for (const AnamnesisEntry& entry : entries) {
        fuzz::check(entry.level >= 0 && entry.level <= 2, "each entry is a chapter, topic or phrase");
        fuzz::check(entry.text.size() <= 252, "each entry's text is its line cut to 250 bytes");
        (void)anamnesisInsertion(entry);
        visit(entry.children, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    static const fuzz::ScratchFile file(anamnesisFileName(Language::French));
    visit(readAnamnesisFile(file.write(data, size)), 0);
    return 0;
}
