// An RTF document through the reader, then through the writer and the reader
// again: what the reader gives must come back the same from the writer.

#include "FuzzSupport.h"

#include "patient/RtfReader.h"
#include "patient/RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    const RtfReadResult read = readRtf(fuzz::bytes(data, size));
    fuzz::check(read.ok || !read.error.empty(), "a refused document says why");
    (void)read.document.plainLines();
    if (!read.ok)
        return 0;
    const RtfReadResult again = readRtf(writeRtf(read.document));
    fuzz::check(again.ok, "the writer's text reads back");
    fuzz::check(again.document == read.document, "the writer's text reads back as the same document");
    return 0;
}
