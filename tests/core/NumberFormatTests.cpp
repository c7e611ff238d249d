/*
 * Checks two helpers: fixedText pads a number to a minimum width with a fixed count of decimals
 * and never cuts a wider one, and roundEven sends exact halves to the even integer.
 */
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <gtest/gtest.h>

namespace tiravel {
namespace {

TEST(NumberFormat, MinimumWidthAndFixedDecimals)
{
    EXPECT_EQ(fixedText(220.4, 4, 0), " 220");
    // 0.125 is exactly representable, so this is a true tie at two decimals, and the expected text
    // keeps the even last digit, 2.
    EXPECT_EQ(fixedText(0.125, 4, 2), "0.12");
    // Five digits overflow the width of four and come out whole, not cut.
    EXPECT_EQ(fixedText(12345.0, 4, 0), "12345");
    EXPECT_EQ(fixedText(2.5, 5, 2), " 2.50");
    EXPECT_EQ(fixedText(7, 2, 0), " 7");
}

TEST(Rounding, HalvesGoToEven)
{
    const struct {
        double x;
        int rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(roundEven(c.x), c.rounded) << c.x;
}

} // namespace
} // namespace tiravel
