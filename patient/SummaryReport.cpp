/*
 * Builds the summary report by copying an RTF template byte by byte and replacing each keyword
 * written between double quotes with a value from SummaryReportValues. fillReportTemplate finds
 * each quote, readKeyword gathers the keyword while dropping braces and control words, and
 * substitute looks it up in kKeywords and asks valueOf for the RTF to write and the text to log.
 * Numeric fields pass through flag rules that put colour and bold marks before abnormal values.
 * generateSummaryReport checks the target folder and reads the template, then fills the whole
 * report in memory before writing it to the output file.
 */
#include "SummaryReport.h"

#include "RtfCharset.h"
#include "RtfWriter.h"
#include "core/AtomicFile.h"
#include "core/Rounding.h"
#include "core/TextRules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace tiravel {
namespace fs = std::filesystem;

namespace {

// Characters beyond this count are dropped from a keyword while it is read, but the rest of it is
// still consumed up to the closing quote.
constexpr std::size_t kMaxKeywordLength = 250;
// Progress is reported once per this many copied template characters; keyword characters and
// substituted values do not count.
constexpr std::size_t kProgressStep = 1000;
// Written as it stands, without rtfText, for the "version" keyword, and shown the same way in the
// log.
constexpr char kProductVersion[] = "TIRAVEL 4";
// Decimals read from a text carry rounding errors (1.7 reads as
// 1.7000000000000002): a value within this of a limit counts as the limit.
constexpr double kLimitTolerance = 1e-9;

// Marks written before a flagged value; the template's grouping ends them.
constexpr char kAlarm[] = "\\cf6 ";
// kAlarm and kWarning set only the colour; the bold variants also switch bold on and are used for
// indicators, ratios and range notes. The numbers after \cf are indexes into the template's RTF
// colour table.
constexpr char kBoldAlarm[] = "\\cf6 \\b ";
constexpr char kWarning[] = "\\cf13 ";
constexpr char kBoldWarning[] = "\\cf13 \\b ";
// Used only after the phonation time, so that the template text following that value is written in
// the default colour.
constexpr char kColourReset[] = "\\cf0 ";

// Selects in valueOf how a keyword's text is turned into RTF and which flag rule, if any, applies.
enum class ValueKind { Text, Bold, Version, Anamnesis, PhonationTime, Indicator, Ratio, Notes, Factor, Picture };

// One keyword of the templates and the summary value it stands for.
struct ReportKeyword {
    // The keyword as it appears in French and Spanish templates; English templates are matched
    // against the next field.
    std::string_view frenchSpanish;
    std::string_view english;
    ValueKind kind;
    // Member of SummaryReportValues holding the keyword's UTF-8 text; null for kinds that read
    // other members or nothing, and those kinds then see an empty text.
    std::string SummaryReportValues::*field = nullptr;
    int index = 0; // the factor or the picture
};

using V = SummaryReportValues;

// Searched in this order.
constexpr ReportKeyword kKeywords[] = {
    {"sexe", "sex", ValueKind::Text, &V::sex},
    {"nom-patient", "name", ValueKind::Bold, &V::name},
    {"version", "version", ValueKind::Version},
    {"date-consultation", "date-interview", ValueKind::Text, &V::consultationDate},
    {"prenom-patient", "surname", ValueKind::Bold, &V::surname},
    {"date-naissance", "birthdate", ValueKind::Text, &V::birthDate},
    {"anamnese", "anamnese", ValueKind::Anamnesis},
    {"profession", "job", ValueKind::Text, &V::job},
    {"pathologie", "pathology", ValueKind::Bold, &V::classification},
    {"motif-consultation", "reason", ValueKind::Text, &V::reason},
    {"tpm-avant", "mpt-before", ValueKind::PhonationTime, &V::phonationTime},
    {"ih-avant", "pi-before", ValueKind::Indicator, &V::pitchInstability},
    {"aa-avant", "aa-before", ValueKind::Indicator, &V::attackAlteration},
    {"ii-avant", "ii-before", ValueKind::Indicator, &V::amplitudeInstability},
    {"snr-avant", "snr-before", ValueKind::Indicator, &V::noiseSignal},
    {"ph-avant", "hp-before", ValueKind::Indicator, &V::harmonicPoverty},
    {"sz-avant", "sz-before", ValueKind::Ratio, &V::ratioSZ},
    {"f0-avant", "f0-before", ValueKind::Text, &V::meanF0},
    {"sirene-avant", "range-before", ValueKind::Text, &V::vocalRange},
    {"notes-sirene-avant", "notes-siren-before", ValueKind::Notes, &V::rangeNotes},
    {"az-avant", "az-before", ValueKind::Ratio, &V::ratioAZ},
    {"score-autoevaluation", "score-autoeval", ValueKind::Bold, &V::total},
    {"confort", "comfort", ValueKind::Factor, nullptr, 0},
    {"endurance", "endurance", ValueKind::Factor, nullptr, 1},
    {"performance", "performance", ValueKind::Factor, nullptr, 2},
    {"qualite", "quality", ValueKind::Factor, nullptr, 3},
    {"adaptation", "adaptation", ValueKind::Factor, nullptr, 4},
    {"image-spectrogramme", "image-spectrogram", ValueKind::Picture, nullptr, 0},
    {"image-puissance", "image-power", ValueKind::Picture, nullptr, 1},
    {"image-etendue-vocale", "image-vocal-range", ValueKind::Picture, nullptr, 2},
    {"image-phonetogramme", "image-profile", ValueKind::Picture, nullptr, 3},
};

// Log texts of the four picture keywords, indexed by ReportKeyword::index 0..3, in the same order
// as SummaryReportValues::pictures.
constexpr const char* kPictureNames[] = {"Image spectrogram", "Image power", "Image vocal range", "Image phonetogram"};

// What a keyword puts into the report, and the text its log line shows.
struct Written {
    // What goes into the report: already escaped, and preceded by any flag mark.
    std::string rtf;
    // The unescaped UTF-8 text that the log line shows after " -> ".
    std::string shown;
};

// The space after "\b0" ends the control word, so that a space or a digit
// that the template puts after the value stays text.
std::string bold(std::string_view text)
{
    return "\\b " + rtfText(text) + "\\b0 ";
}

// The value must exceed the limit by more than kLimitTolerance, so above(1.5000000001, 1.5) is
// false and a value read with a rounding error at the limit stays unflagged.
bool above(double x, double limit)
{
    return x > limit + kLimitTolerance;
}

// The mirror image of above: below(9.9999999999, 10) is false, so a phonation time of 10 read with
// a rounding error raises no alarm.
bool below(double x, double limit)
{
    return x < limit - kLimitTolerance;
}

// A field's number for its flag rule, clamped to the rule's range; not ok
// when the text is not a number. A number beyond the range is judged by the
// range's end (an indicator of 150 is an alarm, not unflagged).
LenientNumber flagValue(const std::string& text, double maximum, double minimum)
{
    // The bounds passed to the read are ±1e300, so the only limits that matter are those of the
    // clamp below.
    constexpr double kUnbounded = 1e300;
    LenientNumber x = readLenientNumber(text, 0.0, kUnbounded, -kUnbounded);
    // The value is clamped even when ok is false; every caller tests ok before it compares the
    // value.
    x.value = std::clamp(x.value, minimum, maximum);
    return x;
}

Written phonationTime(const std::string& text)
{
    // Clamped to 1..100, with an alarm below 10: "7.5" is written red and bold, while "10" or a
    // text that is not a number is only bold. The report shows the original text, not the clamped
    // number.
    const LenientNumber x = flagValue(text, 100.0, 1.0);
    if (x.ok && below(x.value, 10.0))
        return {kAlarm + bold(text) + kColourReset, text};
    return {bold(text), text};
}

std::string_view indicatorMark(const std::string& text)
{
    // Clamped to 0.01..100; a value above 0.8 gets a bold warning and one above 1.5 a bold alarm.
    // For example, 1.2 gives a warning, 150 is clamped to 100 and gives an alarm, and 0.8 or a
    // non-number gets no mark.
    const LenientNumber x = flagValue(text, 100.0, 0.01);
    if (!x.ok || !above(x.value, 0.8))
        return "";
    return above(x.value, 1.5) ? kBoldAlarm : kBoldWarning;
}

std::string_view ratioMark(const std::string& text)
{
    // 0.5..1.5 inclusive is unmarked, 0.3..0.5 and 1.5..1.7 get a warning, and anything beyond
    // gets an alarm: 0.4 gives a warning, 1.7 a warning, 0.2 an alarm.
    const LenientNumber x = flagValue(text, 100.0, 0.01);
    if (!x.ok)
        return "";
    if (below(x.value, 0.3) || above(x.value, 1.7))
        return kBoldAlarm;
    if (below(x.value, 0.5) || above(x.value, 1.5))
        return kBoldWarning;
    return "";
}

// The alarm mark ends with a space, so that the number it precedes is not
// taken for the parameter of "\b".
Written rangeNotes(const std::string& text)
{
    // Fewer than 8 notes gives a bold alarm: "6" is written as the alarm mark followed by "6
    // notes", while "12 notes" is unmarked.
    const LenientNumber x = flagValue(text, 100.0, 1.0);
    const std::string shown = text + " notes";
    return {(x.ok && below(x.value, 8.0) ? kBoldAlarm : "") + rtfText(shown), shown};
}

Written factorSentence(const SummaryReportValues& values, int factor)
{
    // The factor text is read with 5.0, 1.0 and 2.0 as the other arguments, then rounded half to
    // even. score - 1 then indexes the five answers, so the score must come out within 1..5.
    const int score = roundEven(readLenientNumber(values.factorTexts[factor], 2.0, 5.0, 1.0).value);
    const std::string shown = std::to_string(score) + "/5 - " + values.factorAnswers[factor][score - 1];
    // Scores 1 and 2 get the alarm colour, 3 the warning colour, and 4 and 5 no mark; none of
    // these marks turns bold on. For example, "3" gives the warning mark + "3/5 - " + the third
    // answer.
    const char* mark = score <= 2 ? kAlarm : score == 3 ? kWarning : "";
    return {mark + rtfText(shown), shown};
}

// The anamnesis lines, each on a line of its own in the report.
Written anamnesis(const std::vector<std::string>& lines)
{
    std::string rtf;
    for (std::size_t i = 0; i < lines.size(); ++i)
        rtf += rtfText(lines[i]) + (i + 1 < lines.size() ? "\\line \n" : "\n");
    return {rtf, "Anamnese"};
}

std::optional<Written> picture(const ReportPicture& picture, int index)
{
    // A picture that cannot be embedded yields no value, so substitute logs the keyword as ignored
    // and writes nothing in its place.
    if (!canEmbedPicture(picture))
        return std::nullopt;
    std::ostringstream rtf;
    writeMetafilePicture(rtf, picture);
    return Written{rtf.str(), kPictureNames[index]};
}

std::optional<Written> valueOf(const ReportKeyword& keyword, const SummaryReportValues& values)
{
    static const std::string noText;
    // Kinds whose entry has no field see this shared empty text.
    const std::string& text = keyword.field ? values.*keyword.field : noText;
    switch (keyword.kind) {
    case ValueKind::Text: return Written{rtfText(text), text};
    case ValueKind::Bold: return Written{bold(text), text};
    case ValueKind::Version: return Written{kProductVersion, kProductVersion};
    case ValueKind::Anamnesis: return anamnesis(values.anamnesis);
    case ValueKind::PhonationTime: return phonationTime(text);
    case ValueKind::Indicator: return Written{std::string(indicatorMark(text)) + rtfText(text), text};
    case ValueKind::Ratio: return Written{std::string(ratioMark(text)) + rtfText(text), text};
    case ValueKind::Notes: return rangeNotes(text);
    case ValueKind::Factor: return factorSentence(values, keyword.index);
    case ValueKind::Picture: return picture(values.pictures[keyword.index], keyword.index);
    }
    // Reached only for a kind outside the listed enumerators; the keyword is then logged as
    // ignored.
    return std::nullopt;
}

// The first entry that begins with the template's keyword.
const ReportKeyword* findKeyword(std::string_view keyword, Language language)
{
    // The order of kKeywords decides ties, because the first entry that prefixMatch accepts wins.
    // English templates are matched against the english column, French and Spanish templates
    // against the other one.
    for (const ReportKeyword& entry : kKeywords) {
        const std::string_view name = language == Language::English ? entry.english : entry.frenchSpanish;
        if (prefixMatch(keyword, name, keyword.size()))
            return &entry;
    }
    return nullptr;
}

// A keyword of the template (Windows-1252 bytes) in UTF-8 for the log.
std::string shownKeyword(std::string_view bytes)
{
    // Each template byte is one Windows-1252 character, re-encoded here so that log lines carry
    // accented keywords as UTF-8.
    std::string text;
    for (const char byte : bytes)
        appendUtf8(text, decodeWindows1252(static_cast<unsigned char>(byte)));
    return text;
}

struct KeywordRead {
    std::string keyword;
    bool terminated = false;
};

// Skips a control word inside a keyword up to and including the space that
// ends it. A line end or the closing quote also ends it and stays to be read.
void skipControlWord(std::string_view text, std::size_t& pos)
{
    while (pos < text.size()) {
        const char c = text[pos];
        // A quote or line end is left unconsumed so that readKeyword still sees the keyword's end
        // and copies the line end.
        if (c == '"' || c == '\r' || c == '\n')
            return;
        ++pos;
        if (c == ' ')
            return;
    }
}

// Reads the keyword after an opening quote up to the closing one, leaving pos
// after it. Braces and control words are dropped; line ends go to out.
KeywordRead readKeyword(std::string_view text, std::size_t& pos, std::ostream& out)
{
    KeywordRead read;
    while (pos < text.size()) {
        const char c = text[pos++];
        // The closing quote is consumed; reaching the end of the text without one leaves
        // terminated false.
        if (c == '"') {
            read.terminated = true;
            break;
        }
        // Line ends inside a keyword are written immediately, ahead of the value, so the template
        // keeps its line structure.
        if (c == '\r' || c == '\n')
            out.put(c);
        else if (c == '\\')
            skipControlWord(text, pos);
        else if (c != '{' && c != '}' && read.keyword.size() < kMaxKeywordLength)
            read.keyword += c;
    }
    return read;
}

void substitute(const std::string& keyword, std::ostream& out, const SummaryReportValues& values, Language language,
    std::vector<std::string>& logLines)
{
    const ReportKeyword* entry = findKeyword(keyword, language);
    const std::optional<Written> written = entry ? valueOf(*entry, values) : std::nullopt;
    if (!written) {
        // An unknown keyword or an unwritable value leaves nothing in the report; either way the
        // quotes and the keyword itself never reach the output.
        logLines.push_back(shownKeyword(keyword) + " ignoré");
        return;
    }
    out << written->rtf;
    logLines.push_back(shownKeyword(keyword) + " -> " + written->shown);
}

bool readTemplate(const fs::path& path, std::string& text)
{
    std::error_code error;
    // A directory is rejected before any attempt to open it, so naming a folder as the template
    // reports TemplateUnreadable.
    if (fs::is_directory(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    // Only a hard read error fails here; an empty file is accepted and gives an empty report.
    return !file.bad();
}

std::string patientsFolderHint(Language language)
{
    // The hint shows the folder with the platform's separator, for example "\mes patients" on
    // Windows.
    const std::string separator(1, fs::path::preferred_separator);
    switch (language) {
    case Language::English: return "Please select a directory in \"" + separator + "my patients\"";
    case Language::Spanish: return "Por favor, seleccione un directorio en \"" + separator + "mis pacientes\"";
    case Language::French: break;
    }
    return "Sélectionner un répertoire dans \"" + separator + "mes patients\"";
}

} // namespace

const char* reportTemplateName(Language language)
{
    return TriText{"fiche-reference.rtf", "reference-file.rtf", "ficha-referencia.rtf"}.in(language);
}

const char* reportDefaultFileName(Language language)
{
    return TriText{"fiche-bilan.rtf", "summary-file.rtf", "ficha-balance.rtf"}.in(language);
}

bool isForbiddenReportFolder(const fs::path& folder)
{
    // lexically_normal keeps a trailing separator, and a path ending in one has an empty file
    // name. The loop strips such separators but keeps a lone root. For example,
    // "data/div_tiravel/" becomes "data/div_tiravel" and is forbidden, while "data/div_tiravel/x"
    // is accepted.
    std::string text = folder.lexically_normal().string();
    while (text.size() > 1 && text.back() == fs::path::preferred_separator)
        text.pop_back();
    return fs::path(text).filename() == "div_tiravel";
}

ReportMessage reportErrorMessage(ReportStatus status, Language language, const std::string& outputFileName)
{
    switch (status) {
    // Both a forbidden target folder and an output that is the template itself end up with this
    // message.
    case ReportStatus::ForbiddenFolder:
        return {TriText{"Erreur: répertoire protégé", "Error: forbidden directory", "Directorio prohibido: Error"}.in(
                    language),
            patientsFolderHint(language)};
    case ReportStatus::TemplateUnreadable:
        return {TriText{"Erreur: le fichier \"fiche-reference.rtf\" n'est pas accessible",
                    "Error: could not read \"reference-file.rtf\"", "Error: No se pudo leer \"ficha-referencia.rtf\""}
                    .in(language),
            TriText{"Le fichier est utilisé par une autre application", "The file is used by another application",
                "El archivo es utilizado por otra aplicación"}
                .in(language)};
    case ReportStatus::OutputUncreatable:
        // outputFileName starts the second text, for example "report.rtf est peut-être déjà
        // ouvert".
        return {TriText{"Accès au fichier refusé", "Cannot generate file", "Cannot generate file"}.in(language),
            outputFileName
                + TriText{" est peut-être déjà ouvert", " file already opened", " file already opened"}.in(language)};
    case ReportStatus::Done: break;
    }
    // Done has no error texts, so both strings are empty.
    return {};
}

std::string reportDoneText(Language language, const std::string& fileName)
{
    // For example, English with "bilan.rtf" gives "Summary file bilan.rtf successfully generated".
    return TriText{"Fiche de synthèse", "Summary file", "Ficha balance"}.in(language) + (" " + fileName)
        + TriText{" créée avec succès", " successfully generated", " generado correctamente"}.in(language);
}

void fillReportTemplate(std::string_view templateText, std::ostream& out, const SummaryReportValues& values,
    Language language, std::vector<std::string>& logLines, const std::function<void(int)>& progress)
{
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < templateText.size();) {
        const char c = templateText[pos++];
        // Characters outside quotes are copied unchanged. The progress percent is copied
        // characters over the whole template size: a 50 000-byte template reports 2 after 1000
        // copied characters.
        if (c != '"') {
            out.put(c);
            if (++copied % kProgressStep == 0 && progress)
                progress(roundEven(copied * 100.0 / templateText.size()));
            continue;
        }
        const KeywordRead read = readKeyword(templateText, pos, out);
        // An unmatched quote ends the copy; readKeyword has already consumed the rest of the
        // template and written only its line ends.
        if (!read.terminated)
            return;
        // Each value is written where its opening quote stood, so values appear in template order.
        substitute(read.keyword, out, values, language, logLines);
    }
}

ReportResult generateSummaryReport(const fs::path& templateFile, const fs::path& output,
    const SummaryReportValues& values, Language language, const std::function<void(int)>& progress)
{
    std::error_code error;
    // The folder is judged on the absolute path, so a bare file name is checked against the
    // current directory; if absolute fails, the path is judged as given.
    const fs::path target = fs::absolute(output, error);
    if (isForbiddenReportFolder((error ? output : target).parent_path()))
        return {ReportStatus::ForbiddenFolder, {}};
    std::string templateText;
    if (!readTemplate(templateFile, templateText))
        return {ReportStatus::TemplateUnreadable, {}};
    // With an error_code, equivalent returns false instead of throwing when the output does not
    // exist yet, so a new output file passes this check.
    if (fs::equivalent(templateFile, output, error)) // the report would replace its template
        return {ReportStatus::ForbiddenFolder, {}};
    ReportResult result{ReportStatus::Done, {}};
    // The report is complete in memory before any byte reaches the output file.
    std::ostringstream report;
    fillReportTemplate(templateText, report, values, language, result.log, progress);
    if (!writeFileAtomically(output, report.view()))
        result.status = ReportStatus::OutputUncreatable;
    else if (progress)
        progress(100);
    return result;
}

} // namespace tiravel
