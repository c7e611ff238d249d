/*
 * Holds a document as paragraphs of formatted runs, merging neighbouring text of equal format into
 * one run. Keeps a colour table whose first entry is the automatic colour, and flattens paragraphs
 * to plain lines split at newlines.
 */
#include "RtfDocument.h"

#include <algorithm>
#include <utility>

namespace tiravel {

void RtfParagraph::append(std::string_view text, const RtfCharFormat& format)
{
    if (text.empty())
        return;
    // Text in the same format as the last run extends that run instead of starting a new one.
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), format});
}

std::string RtfParagraph::text() const
{
    std::string all;
    for (const RtfRun& run : runs)
        all += run.text;
    return all;
}

void RtfDocument::appendParagraph(std::string_view text, const RtfCharFormat& format)
{
    paragraphs.emplace_back().append(text, format);
}

int RtfDocument::colorIndex(const RtfColor& color)
{
    // The first lookup puts the automatic colour at index 0, so real colours start at 1.
    if (colors.empty())
        colors.push_back({.automatic = true});
    const auto found = std::find(colors.begin(), colors.end(), color);
    if (found != colors.end())
        return static_cast<int>(found - colors.begin());
    colors.push_back(color);
    return static_cast<int>(colors.size() - 1);
}

std::vector<std::string> RtfDocument::plainLines() const
{
    std::vector<std::string> lines;
    lines.reserve(paragraphs.size());
    for (const RtfParagraph& paragraph : paragraphs) {
        std::string text = paragraph.text();
        std::size_t begin = 0;
        for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
            lines.push_back(text.substr(begin, end - begin));
        // "a\nb" gives "a" and "b"; text without a newline is moved in whole, and an empty
        // paragraph still gives one empty line.
        lines.push_back(begin == 0 ? std::move(text) : text.substr(begin));
    }
    return lines;
}

} // namespace tiravel
