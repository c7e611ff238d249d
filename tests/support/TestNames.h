#pragma once

// Names of the cases of parameterised tests. GoogleTest numbers the cases
// (/0, /1, ...) unless INSTANTIATE_TEST_SUITE_P is given a name generator;
// every instantiation here gets one, so that a failing case is named by what
// it tests, and names stay the same in every build (CTest lists them
// without their values: NO_PRETTY_VALUES in tests/CMakeLists.txt).
// A name may hold only ASCII letters, digits and '_', and must be unique
// within its instantiation.

#include "core/LanguageTexts.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace tiravel::test {

// "French", "English", "Spanish".
inline std::string languageName(Language language)
{
    switch (language) {
    case Language::English: return "English";
    case Language::Spanish: return "Spanish";
    case Language::French: break;
    }
    return "French";
}

// A text as a case name: ASCII letters and digits are kept, every other
// byte becomes '_'; an empty text is "empty".
inline std::string caseName(std::string_view text)
{
    if (text.empty())
        return "empty";
    std::string name;
    for (const char c : text) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += letterOrDigit ? c : '_';
    }
    return name;
}

// A number as a case name, as printf's %g writes it: 0.1 -> "0_1", 440 -> "440".
inline std::string caseName(double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return caseName(std::string_view(text));
}

// A name generator for INSTANTIATE_TEST_SUITE_P from a function of the
// parameter: namedBy([](const Case& c) { return languageName(c.language); }).
template <class NameOf>
auto namedBy(NameOf nameOf)
{
    return [nameOf](const auto& info) { return std::string(nameOf(info.param)); };
}

} // namespace tiravel::test
