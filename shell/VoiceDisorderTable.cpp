/*
 * Loads the voice-disorder classification of a language from the reference folder.
 * loadReferenceFiles chooses the file by language, notes whether video.txt exists and has readFile
 * fill the table. read parses one entry per line, taking a number from the first four bytes and
 * the rest of the line as the label. A missing classification file gives a message in the language
 * and leaves the table empty.
 */
#include "VoiceDisorderTable.h"

#include "core/TextRules.h"
#include "core/Utf8.h"

#include <cmath>
#include <fstream>

namespace tiravel {

namespace {

constexpr std::size_t kCodeLength = 4;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct MissingClassificationMessage {
    const char* text;
    const char* title;
};

MissingClassificationMessage missingMessage(Language language)
{
    switch (language) {
    case Language::English:
        return {"The voice disorder classification not found in ", "Warning - nomenclature_en.txt not found"};
    case Language::Spanish:
        return {"La clasificación de las patologías de la voz no se encuentra en ",
            "Advertencia - nomenclature_sp.txt no se encuentra"};
    case Language::French: break;
    }
    return {"La nomenclature des troubles de la voix introuvable dans ", "Attention - nomenclature.txt non trouvé"};
}

} // namespace

void VoiceDisorderTable::readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (in.is_open())
        read(in);
    else
        entries_.clear();
}

void VoiceDisorderTable::read(std::istream& lines)
{
    // The table is replaced, not appended to; reading stops once kCapacity entries are kept, so
    // later lines are never read.
    entries_.clear();
    std::string line;
    for (bool first = true; entries_.size() < kCapacity && std::getline(lines, line); first = false) {
        // A UTF-8 byte order mark is removed from the first line only, so it does not spoil the
        // first code.
        if (first && line.starts_with(kByteOrderMark))
            line.erase(0, kByteOrderMark.size());
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string_view text = line;
        const std::string_view codeText = utf8Prefix(text, kCodeLength);
        // Unreadable codes, and codes outside 0..9999, give no entry; nearbyint rounds an accepted
        // value. For example, "1234 Nodule" gives code 1234 and label " Nodule", with the space
        // kept.
        const LenientNumber code = readLenientNumber(codeText, 0.0, 9999.0, 0.0);
        if (code.ok)
            entries_.push_back({static_cast<std::int32_t>(std::nearbyint(code.value)),
                std::string(utf8Prefix(text.substr(codeText.size()), kMaxLabelLength))});
    }
}

const char* classificationFileName(Language language)
{
    switch (language) {
    case Language::English: return "nomenclature_en.txt";
    case Language::Spanish: return "nomenclature_sp.txt";
    case Language::French: break;
    }
    return "nomenclature.txt";
}

ReferenceFiles loadReferenceFiles(const std::filesystem::path& dataFolder, Language language, ErrorReporter& errors)
{
    const std::filesystem::path reference = dataFolder / "reference";
    std::error_code ignored;
    ReferenceFiles files;
    // The video list is only tested for presence here; the test sets videoListMissing either way.
    files.videoListMissing = !std::filesystem::exists(reference / "video.txt", ignored);
    const std::filesystem::path classification = reference / classificationFileName(language);
    if (std::filesystem::exists(classification, ignored)) {
        files.voiceDisorders.readFile(classification);
    } else {
        const MissingClassificationMessage message = missingMessage(language);
        // The message names the folder by the fixed text "/div_tiravel/reference", not the full
        // path. A file that exists but cannot be opened leaves the table empty and shows no
        // message.
        errors.ShowMessage(std::string(message.text) + "\"/div_tiravel/reference\"", message.title);
    }
    return files;
}

} // namespace tiravel
