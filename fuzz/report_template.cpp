// A report template through the filler. The template is the input up to
// its first NUL byte; the fields after it stand for the summary's texts
// (which come from a patient record), so the keywords' flags and marks see
// odd numbers and texts too.

#include "FuzzSupport.h"

#include "patient/SummaryReport.h"

#include <sstream>

namespace {

// A small picture, so the picture keywords write their metafile.
tiravel::ReportPicture smallPicture()
{
    tiravel::ReportPicture picture;
    picture.present = true;
    picture.width = 7;
    picture.height = 5;
    for (int i = 0; i < picture.width * picture.height * 3; ++i)
        picture.rgb.push_back(static_cast<std::uint8_t>(i * 37));
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    static const ReportPicture picture = smallPicture();
    const std::vector<std::string> parts = fuzz::fields(fuzz::bytes(data, size), '\0');

    SummaryReportValues values;
    std::string* const texts[] = {&values.sex, &values.name, &values.consultationDate, &values.surname,
        &values.birthDate, &values.job, &values.classification, &values.reason, &values.phonationTime,
        &values.pitchInstability, &values.attackAlteration, &values.amplitudeInstability, &values.noiseSignal,
        &values.harmonicPoverty, &values.ratioSZ, &values.meanF0, &values.vocalRange, &values.rangeNotes,
        &values.ratioAZ, &values.total, &values.factorTexts[0], &values.factorTexts[1], &values.factorTexts[2],
        &values.factorTexts[3], &values.factorTexts[4]};
    std::size_t next = 1;
    for (std::string* text : texts)
        *text = next < parts.size() ? parts[next++] : "1.2";
    if (next < parts.size())
        values.anamnesis = fuzz::fields(parts[next], '\n');
    for (int factor = 0; factor < 5; ++factor)
        for (int score = 0; score < 5; ++score)
            values.factorAnswers[factor][score] = "r\xC3\xA9ponse " + std::to_string(score + 1);
    values.pictures = {picture, ReportPicture{}, picture, ReportPicture{}};

    for (Language language : {Language::French, Language::English}) {
        std::ostringstream out;
        std::vector<std::string> log;
        int lastPercent = 0;
        fillReportTemplate(parts[0], out, values, language, log, [&](int percent) {
            fuzz::check(percent >= lastPercent && percent <= 100, "the progress goes forward up to 100");
            lastPercent = percent;
        });
    }
    return 0;
}
