#include "LongRecord.h"

#include <utility>

namespace tiravel {

namespace {

std::size_t textBytes(const RtfParagraph& paragraph)
{
    std::size_t bytes = 0;
    for (const RtfRun& run : paragraph.runs)
        bytes += run.text.size();
    return bytes;
}

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts a paragraph at a byte offset of its text, moved forward to the start
// of a character; the text before goes to head, the rest to tail.
void cutParagraph(const RtfParagraph& paragraph, std::size_t offset, RtfParagraph& head, RtfParagraph& tail)
{
    std::size_t begin = 0; // offset of the run's first byte
    for (const RtfRun& run : paragraph.runs) {
        const std::size_t end = begin + run.text.size();
        if (end <= offset) {
            head.append(run.text, run.format);
        } else if (begin >= offset) {
            tail.append(run.text, run.format);
        } else {
            std::size_t cut = offset - begin;
            while (cut < run.text.size() && continuationByte(run.text[cut]))
                ++cut;
            head.append(std::string_view(run.text).substr(0, cut), run.format);
            tail.append(std::string_view(run.text).substr(cut), run.format);
            offset = begin + cut;
        }
        begin = end;
    }
}

} // namespace

RecordSplit splitLongRecord(RtfDocument record, std::size_t shownBytes)
{
    std::size_t first = record.paragraphs.size(); // first shown paragraph
    std::size_t bytes = 0;
    while (first > 0 && bytes + textBytes(record.paragraphs[first - 1]) <= shownBytes)
        bytes += textBytes(record.paragraphs[--first]);
    RecordSplit split;
    split.kept.colors = record.colors;
    split.shown.colors = record.colors;
    if (first == 0) {
        split.shown = std::move(record);
        return split;
    }
    auto& paragraphs = record.paragraphs;
    if (first == paragraphs.size()) { // the last paragraph alone is too long: its end is shown
        const RtfParagraph last = std::move(paragraphs.back());
        paragraphs.back() = {};
        split.shown.paragraphs.emplace_back();
        cutParagraph(last, textBytes(last) - shownBytes, paragraphs.back(), split.shown.paragraphs.back());
        split.continued = true;
    } else {
        split.shown.paragraphs.assign(std::make_move_iterator(paragraphs.begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(paragraphs.end()));
        paragraphs.resize(first);
    }
    split.kept = std::move(record);
    return split;
}

RtfDocument joinRecord(const RtfDocument& kept, bool continued, const RtfDocument& shown)
{
    RtfDocument whole = kept;
    // Plain text stays plain, unless the kept table's first entry is a colour
    // of its own: then it is written in black.
    const bool plainFirst = whole.colors.empty() || whole.colors.front().automatic;
    const auto colourOf = [&](int index) {
        if (index > 0 && index < static_cast<int>(shown.colors.size()))
            return whole.colorIndex(shown.colors[static_cast<std::size_t>(index)]);
        return plainFirst ? 0 : whole.colorIndex(RtfColor {});
    };
    bool continuing = continued && !whole.paragraphs.empty();
    for (const RtfParagraph& paragraph : shown.paragraphs) {
        RtfParagraph& target = continuing ? whole.paragraphs.back() : whole.paragraphs.emplace_back();
        continuing = false;
        for (const RtfRun& run : paragraph.runs) {
            RtfCharFormat format = run.format;
            format.colorIndex = colourOf(run.format.colorIndex);
            target.append(run.text, format);
        }
    }
    return whole;
}

std::vector<std::string> joinLines(const std::vector<std::string>& kept, bool continued,
    std::vector<std::string> shown)
{
    std::vector<std::string> lines = kept;
    auto from = shown.begin();
    if (continued && !lines.empty() && from != shown.end())
        lines.back() += *from++;
    lines.insert(lines.end(), std::make_move_iterator(from), std::make_move_iterator(shown.end()));
    return lines;
}

} // namespace tiravel
