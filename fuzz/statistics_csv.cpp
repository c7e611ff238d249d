// A statistics table read from a semicolon-separated file, in each
// language, then drawn as the statistics views draw it. Whatever was read,
// writing it and reading it again gives the same cells (columns 0..15).

#include "FuzzSupport.h"

#include "media/Correlation.h"
#include "media/F0Distribution.h"
#include "media/IndicatorStatistics.h"
#include "media/StatisticsCsv.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    // Every language reads the same bytes, since both the reading and the expected header depend
    // on the language.
    for (Language language : {Language::French, Language::English, Language::Spanish}) {
        // A fresh stream for each language, so each read starts at the first byte.
        std::istringstream file{std::string(fuzz::bytes(data, size))};
        StatisticsTable table;
        // A marker row is placed before the read, so a refused read can be shown to leave the
        // table as it was.
        table.rows.emplace_back()[StatColumn::File] = "kept.wav";
        const bool read = readStatisticsCsv(file, language, table);
        // Any non-empty input must be accepted and only the empty input refused.
        fuzz::check(read == (size > 0), "only an empty file is refused");
        if (!read) {
            fuzz::check(table.rows.size() == 1 && table.rows[0][StatColumn::File] == "kept.wav",
                "a refused file leaves the table");
            continue;
        }
        fuzz::check(table.header == statisticsHeader(language), "the header row is the language's");

        std::ostringstream written;
        writeStatisticsCsv(table, language, written);
        std::istringstream again(written.str());
        StatisticsTable reread;
        fuzz::check(readStatisticsCsv(again, language, reread), "a written table reads back");
        fuzz::check(reread.rows.size() == table.rows.size(), "every row reads back");
        // The loop stops one short of kStatisticsColumns, so the last column is left out of the
        // comparison.
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            for (std::size_t c = 0; c + 1 < static_cast<std::size_t>(kStatisticsColumns); ++c)
                fuzz::check(reread.rows[r][c] == table.rows[r][c], "every written cell reads back");

        (void)correlate(table, 0, kCorrelationItems - 1, 0.5, -0.5);
        // The selection picks one pathology by its label, so the distribution's filter runs on
        // every input; kept may range from 0 to the row count.
        F0Selection selection;
        selection.group = F0Group::OnePathology;
        selection.pathology = "1200-Paralysies";
        const F0Distribution f0 = computeF0Distribution(table, selection);
        fuzz::check(f0.kept >= 0 && f0.kept <= static_cast<int>(table.rows.size()), "at most every row kept");
        // values is 0 when no row gave a reading; otherwise the limits must be ordered and above
        // 0.
        const IndicatorSummary summary = summarizeIndicator(table, StatColumn::Noise);
        fuzz::check(summary.values == 0 || (summary.minimum <= summary.maximum && summary.minimum > 0),
            "the limits of an indicator are ordered and positive");
    }
    return 0;
}
