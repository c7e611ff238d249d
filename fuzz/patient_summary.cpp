// A patient record read back into the summary tab, in each language: the
// record's RTF through the reader and its lines through the summary rules.
// Input that is not RTF is taken as the document's lines themselves, so the
// line rules are reached directly too.

#include "FuzzSupport.h"

#include "patient/PatientSummary.h"
#include "patient/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    static const std::vector<std::string> classificationList = {
        "0100 Dysphonie fonctionnelle", "0200 Nodules", "12", "", "9999 Autre \xC3\xA9tat",
    };
    const std::string_view text = fuzz::bytes(data, size);
    const RtfReadResult read = readRtf(text);
    const std::vector<std::string> lines = read.ok ? read.document.plainLines() : fuzz::fields(text, '\n');
    for (Language language : {Language::French, Language::English, Language::Spanish}) {
        PatientSummary summary;
        readSummaryLines(lines, language, summary, classificationList);
        for (int score : summary.scores)
            fuzz::check(score >= 1 && score <= 5, "each self-assessment score is 1..5");
        fuzz::check(summary.anamnesis.size() <= lines.size(), "at most one anamnesis line per document line");
    }
    return 0;
}
