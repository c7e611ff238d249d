#pragma once

#include "RtfDocument.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tiravel {

// The most text (UTF-8 bytes) of a record that the patient window lays out
// in its edit box: a record of this size opens in a fraction of a second,
// whereas laying out 50 MB takes the edit box half a minute.
constexpr std::size_t kLongestShownRecord = 400 * 1000;

// A record cut in two for the edit box: the beginning kept aside as it was
// read, and the end that is shown and edited. Both use the record's colour
// table. When continued, the kept part ends inside a paragraph that the
// shown part's first paragraph finishes (a single paragraph longer than the
// shown length is cut at a character boundary).
struct RecordSplit {
    RtfDocument kept;
    RtfDocument shown;
    bool continued = false;
};

// Cuts a record whose text is longer than shownBytes: the shown part is the
// last whole paragraphs that fit, or the end of the last paragraph when even
// that one does not. A record that fits is shown whole (kept has no
// paragraphs).
RecordSplit splitLongRecord(RtfDocument record, std::size_t shownBytes = kLongestShownRecord);

// The whole record again: the kept paragraphs, then the shown ones (the
// first finishing the kept part's last when continued). The shown part's
// colours, indices into its own table, are found in or added to the kept
// part's table; index 0 (plain text colour) stays plain.
RtfDocument joinRecord(const RtfDocument& kept, bool continued, const RtfDocument& shown);

// The lines of the whole record from the lines of its two parts.
std::vector<std::string> joinLines(const std::vector<std::string>& kept, bool continued,
    std::vector<std::string> shown);

} // namespace tiravel
