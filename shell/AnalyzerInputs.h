#pragma once

#include <string>
#include <vector>

namespace tiravel {

// The files the headless analyser reads for its arguments, in order: a
// folder stands for its .wav files (any case of the extension) sorted by
// name, with `recursive` those of its sub-folders too, each folder's files
// sorted by their whole path; any other argument is taken as a file, so a
// missing one still gets its line. An unreadable folder gives nothing.
std::vector<std::string> expandAnalyzerInputs(const std::vector<std::string>& arguments, bool recursive);

} // namespace tiravel
