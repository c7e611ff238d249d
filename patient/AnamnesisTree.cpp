/*
 * Turns anamnesis text into a tree of chapters, topics and phrases, and gives the file names and
 * insertion formats for it. readAnamnesisFile loads the whole file, drops a byte-order mark and
 * splits it into lines. readAnamnesisLines cuts each line and feeds it to a TreeBuilder. The
 * builder's chapter_ and topic_ indices decide where the next topic and phrase are attached.
 */
#include "AnamnesisTree.h"

#include "core/TextRules.h"
#include "core/Utf8.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace tiravel {

namespace {

constexpr std::size_t kMaxLineLength = 250;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum Level { kChapter = 0, kTopic = 1, kPhrase = 2 };

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Builds the tree line by line, remembering where the next topic and phrase
// belong.
class TreeBuilder {
public:
    void addLine(std::string_view line)
    {
        // Empty and one-character lines are dropped, including the blank lines readAnamnesisFile
        // keeps.
        if (line.size() < 2)
            return;
        if (isAsciiLetterOrDigit(line[0]))
            addChapter(std::string(line));
        else if (line[0] == '+')
            addTopic(" " + std::string(line.substr(1)));
        else if (line[0] == '-')
            addPhrase("  " + std::string(line.substr(1)));
    }

    std::vector<AnamnesisEntry> take() { return std::move(roots_); }

private:
    void addChapter(std::string text)
    {
        roots_.push_back({std::move(text), kChapter, {}});
        chapter_ = roots_.size() - 1;
        // A new chapter closes the previous topic, so a phrase right after it stands at the top
        // level.
        topic_.reset();
    }

    void addTopic(std::string text)
    {
        // Before any chapter the topic goes into roots_ and topic_ indexes roots_, which
        // topicSiblings still returns, so later phrases hang under that topic.
        std::vector<AnamnesisEntry>& siblings = topicSiblings();
        siblings.push_back({std::move(text), kTopic, {}});
        topic_ = siblings.size() - 1;
    }

    void addPhrase(std::string text)
    {
        AnamnesisEntry phrase{std::move(text), kPhrase, {}};
        if (topic_)
            topicSiblings()[*topic_].children.push_back(std::move(phrase));
        else
            roots_.push_back(std::move(phrase));
    }

    // The latest chapter's topics, or the top level before any chapter.
    std::vector<AnamnesisEntry>& topicSiblings() { return chapter_ ? roots_[*chapter_].children : roots_; }

    std::vector<AnamnesisEntry> roots_;
    // These are indices rather than references, because push_back may reallocate the vectors.
    std::optional<std::size_t> chapter_; // index in roots_
    std::optional<std::size_t> topic_;   // index in topicSiblings()
};

} // namespace

std::vector<AnamnesisEntry> readAnamnesisLines(const std::vector<std::string>& lines)
{
    TreeBuilder builder;
    for (const std::string& line : lines)
        builder.addLine(utf8Prefix(line, kMaxLineLength));
    return builder.take();
}

std::vector<AnamnesisEntry> readAnamnesisFile(const std::filesystem::path& file)
{
    std::error_code error;
    // With the error_code overload, a missing path gives false rather than throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return {}; // a folder would make the stream throw
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.starts_with(kByteOrderMark))
        text.erase(0, kByteOrderMark.size());
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line end adds no empty line, since the loop stops when start reaches the end.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        // This strips the CR of CR LF line ends, so the text holds no trailing carriage return.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return readAnamnesisLines(lines);
}

const char* anamnesisFileName(Language language)
{
    return TriText{"anamnese.txt", "anamnesis.txt", "anamnese_sp.txt"}.in(language);
}

const char* recordTemplateName(Language language)
{
    return TriText{"patient.rtf", "patient_en.rtf", "patient_sp.rtf"}.in(language);
}

AnamnesisInsertion anamnesisInsertion(const AnamnesisEntry& entry)
{
    // Worked example: the topic " Voice" inserts "    +  Voice\n" at 12 pt italic. Phrases are 11
    // pt upright. Chapters, and any other level, get " > " at 12 pt upright.
    switch (entry.level) {
    case kTopic: return {"    + " + entry.text + "\n", 12, true};
    case kPhrase: return {"         - " + entry.text + "\n", 11, false};
    default: break;
    }
    return {" > " + entry.text + "\n", 12, false};
}

} // namespace tiravel
