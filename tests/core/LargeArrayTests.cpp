// The large buffers' array: zero until written, zeroing a range (partly by
// handing whole pages back) clears exactly that range, copies are deep,
// indexes are checked.
#include "core/LargeArray.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace tiravel {
namespace {

// About 780 KiB: many pages, and entries that straddle none of them.
constexpr std::size_t kEntries = 100000;
using Buffer = LargeArray<double, kEntries>;

// An entry's own non-zero value, so that a stray write or a missed one shows.
double pattern(std::size_t i)
{
    return static_cast<double>(i) + 0.5;
}

TEST(LargeArray, StartsAtZeroEverywhere)
{
    const auto buffer = std::make_unique<Buffer>();
    for (std::size_t i = 0; i < kEntries; ++i)
        ASSERT_EQ((*buffer)[i], 0.0) << i;
}

// A released array's memory serves the next array of its size: that one
// must still read zero everywhere, whatever the first one held.
TEST(LargeArray, ANewArrayInReleasedMemoryStartsAtZero)
{
    const double* released = nullptr;
    {
        const auto buffer = std::make_unique<Buffer>();
        for (std::size_t i = 0; i < kEntries; ++i)
            (*buffer)[i] = pattern(i);
        released = buffer->data();
    }
    const auto buffer = std::make_unique<Buffer>();
    ASSERT_EQ(buffer->data(), released) << "the released memory was not reused: nothing checked";
    for (std::size_t i = 0; i < kEntries; ++i)
        ASSERT_EQ((*buffer)[i], 0.0) << i;
}

struct ZeroCase {
    const char* name;
    std::size_t first;
    std::size_t count;
};

void PrintTo(const ZeroCase& c, std::ostream* out)
{
    *out << c.name;
}

class LargeArrayZero : public testing::TestWithParam<ZeroCase> {};

TEST_P(LargeArrayZero, ClearsTheRangeAndNothingElse)
{
    const ZeroCase& c = GetParam();
    const auto buffer = std::make_unique<Buffer>();
    for (std::size_t i = 0; i < kEntries; ++i)
        (*buffer)[i] = pattern(i);
    buffer->zero(c.first, c.count);
    for (std::size_t i = 0; i < kEntries; ++i) {
        const bool cleared = i >= c.first && i < c.first + c.count;
        ASSERT_EQ((*buffer)[i], cleared ? 0.0 : pattern(i)) << "entry " << i;
    }
    // Pages handed back are usable again.
    for (std::size_t i = c.first; i < c.first + c.count; ++i)
        (*buffer)[i] = pattern(i);
    for (std::size_t i = 0; i < kEntries; ++i)
        ASSERT_EQ((*buffer)[i], pattern(i)) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Ranges, LargeArrayZero,
    testing::Values(ZeroCase{"nothing", 500, 0}, ZeroCase{"insideOnePage", 10, 100},
        ZeroCase{"acrossOnePageBoundary", 500, 30}, ZeroCase{"manyWholePagesUnaligned", 1, 60001},
        ZeroCase{"allButTheFirst", 1, kEntries - 1}, ZeroCase{"theLastEntriesUpToTheEnd", 54321, kEntries - 54321},
        ZeroCase{"everything", 0, kEntries}),
    test::namedBy([](const ZeroCase& c) { return c.name; }));

TEST(LargeArray, CopiesAreDeepAndIndependent)
{
    const auto original = std::make_unique<Buffer>();
    (*original)[7] = 1.5;
    (*original)[kEntries - 1] = 2.5;
    const auto copy = std::make_unique<Buffer>(*original);
    (*original)[7] = 9.0;
    EXPECT_EQ((*copy)[7], 1.5);
    EXPECT_EQ((*copy)[kEntries - 1], 2.5);
    *copy = *original;
    EXPECT_EQ((*copy)[7], 9.0);
}

TEST(LargeArrayDeathTest, IndexesAndRangesOutsideStopTheProgram)
{
    const auto buffer = std::make_unique<Buffer>();
    EXPECT_DEATH((*buffer)[kEntries] = 1.0, "outside an array of 100000 entries");
    EXPECT_DEATH(buffer->zero(kEntries - 10, 11), "outside an array of 100000 entries");
    EXPECT_DEATH(buffer->zero(kEntries + 1, 0), "outside an array of 100000 entries");
}

} // namespace
} // namespace tiravel
