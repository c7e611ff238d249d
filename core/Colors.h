#pragma once

#include <cstdint>

namespace tiravel {

// A 24-bit colour as the program writes them: $BBGGRR, blue in the high
// byte, red in the low byte.
using BgrColor = std::uint32_t;

constexpr BgrColor bgrColor(int red, int green, int blue)
{
    return static_cast<BgrColor>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}
constexpr int redOf(BgrColor c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(BgrColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(BgrColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// Colours that carry a judgement, everywhere in the program.
inline constexpr BgrColor kColorRed = 0x0000FF;    // bad
inline constexpr BgrColor kColorOrange = 0x0070E0; // borderline
inline constexpr BgrColor kColorGreen = 0x008000;  // good
inline constexpr BgrColor kColorGrey = 0x808080;   // no value
inline constexpr BgrColor kColorBlack = 0x000000;
inline constexpr BgrColor kColorWhite = 0xFFFFFF;

} // namespace tiravel
