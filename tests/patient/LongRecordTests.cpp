// A record too long for the edit box, cut into the part kept aside and the
// part shown, and joined again for saving and reading back.
#include "patient/LongRecord.h"

#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tiravel {
namespace {

constexpr RtfCharFormat kPlain {};
constexpr RtfCharFormat kBold {true, false, false, 24, 0};
constexpr RtfCharFormat kRed {false, false, false, 24, 1};

RtfDocument recordOf(const std::vector<std::vector<RtfRun>>& paragraphs)
{
    RtfDocument record;
    record.colors = {{0, 0, 0, true}, {255, 0, 0, false}};
    for (const auto& runs : paragraphs) {
        RtfParagraph& paragraph = record.paragraphs.emplace_back();
        for (const RtfRun& run : runs)
            paragraph.append(run.text, run.format);
    }
    return record;
}

std::size_t textBytes(const RtfDocument& document)
{
    std::size_t bytes = 0;
    for (const RtfParagraph& paragraph : document.paragraphs)
        bytes += paragraph.text().size();
    return bytes;
}

struct SplitCase {
    const char* name;
    RtfDocument record;
    std::size_t shownBytes;
    std::size_t shownParagraphs;
    bool continued;
};

class RecordSplitting : public ::testing::TestWithParam<SplitCase> {};

// Whatever the cut, the two parts give back the record and its lines, the
// shown part stays within its length and uses the record's colours.
TEST_P(RecordSplitting, PartsJoinIntoTheRecord)
{
    const SplitCase& c = GetParam();
    const RecordSplit split = splitLongRecord(c.record, c.shownBytes);
    EXPECT_EQ(split.shown.paragraphs.size(), c.shownParagraphs);
    EXPECT_EQ(split.continued, c.continued);
    EXPECT_LE(textBytes(split.shown), c.shownBytes);
    EXPECT_EQ(split.shown.colors, c.record.colors);
    EXPECT_EQ(joinRecord(split.kept, split.continued, split.shown), c.record);
    EXPECT_EQ(joinLines(split.kept.plainLines(), split.continued, split.shown.plainLines()), c.record.plainLines());
}

INSTANTIATE_TEST_SUITE_P(Cuts, RecordSplitting,
    ::testing::Values(SplitCase {"FitsWhole", recordOf({{{"Nom: Dupont", kBold}}, {{"suite", kPlain}}}), 100, 2, false},
        SplitCase {"EmptyRecord", RtfDocument {}, 10, 0, false},
        SplitCase {"BetweenParagraphs",
            recordOf({{{"0123456789", kPlain}}, {{"abcde", kBold}, {"fghij", kRed}}, {}, {{"ABCDEFGHIJ", kPlain}}}),
            25, 3, false},
        SplitCase {"LastParagraphCutInsideARun",
            recordOf({{{"avant", kPlain}}, {{"Bilan ", kBold}, {"voix\tsoufflée\navec pauses", kRed}}}), 12, 1, true},
        SplitCase {"CutMovedToACharacterStart", recordOf({{{"ééééé", kPlain}}}), 3, 1, true},
        SplitCase {"CutRightAfterALineBreak", recordOf({{{"abc\ndef", kPlain}}}), 3, 1, true}),
    test::namedBy([](const SplitCase& c) { return c.name; }));

// The shown part comes back from the edit box with a colour table of its
// own: its colours join the kept part's table, plain text stays plain.
TEST(RecordJoining, ShownColoursJoinTheKeptTable)
{
    const RtfDocument kept = recordOf({{{"rouge", kRed}}});
    RtfDocument shown;
    shown.colors = {{0, 0, 0, true}, {0, 128, 0, false}, {255, 0, 0, false}};
    RtfParagraph& paragraph = shown.paragraphs.emplace_back();
    paragraph.append("vert", {false, false, false, 24, 1});
    paragraph.append("rouge", {false, false, false, 24, 2});
    paragraph.append("noir", kPlain);

    const RtfDocument whole = joinRecord(kept, false, shown);
    ASSERT_EQ(whole.colors.size(), 3u);
    EXPECT_EQ(whole.colors[2], (RtfColor {0, 128, 0, false}));
    ASSERT_EQ(whole.paragraphs.size(), 2u);
    const std::vector<RtfRun>& runs = whole.paragraphs[1].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].format.colorIndex, 2);
    EXPECT_EQ(runs[1].format.colorIndex, 1);
    EXPECT_EQ(runs[2].format.colorIndex, 0);
}

// A kept table that starts with a colour of its own: \cf0 would write the
// shown plain text in that colour, so it is written in black.
TEST(RecordJoining, PlainTextStaysBlackWhenTheKeptTableStartsWithAColour)
{
    RtfDocument kept;
    kept.colors = {{0, 0, 255, false}};
    kept.appendParagraph("bleu");
    RtfDocument shown;
    shown.appendParagraph("noir");
    const RtfDocument whole = joinRecord(kept, false, shown);
    const int black = whole.paragraphs[1].runs[0].format.colorIndex;
    ASSERT_GT(black, 0);
    EXPECT_EQ(whole.colors[static_cast<std::size_t>(black)], (RtfColor {0, 0, 0, false}));
    EXPECT_EQ(whole.paragraphs[0].runs[0].format.colorIndex, 0);
}

} // namespace
} // namespace tiravel
