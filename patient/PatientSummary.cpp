/*
 * Reads the lines of a patient document back into a PatientSummary. readSummaryLines splits each
 * line into words and passes them in a LineContext to readLine, which tries the identity rules,
 * then the anamnesis heading, then the value rules; the first rule that accepts a line ends its
 * handling. Between lines, only the anamnesis flag and the summary carry state, and readFactor
 * picks up the lastDateLine that readDate stored when a self-assessment block completes.
 * patientAgeOf runs the same reader on a fresh summary only to get the birth date.
 */
#include "PatientSummary.h"

#include "PatientKeywords.h"
#include "core/Rounding.h"
#include "core/TextRules.h"

#include <initializer_list>
#include <span>

namespace tiravel {

namespace {

constexpr int kFirstFactorText = 14;
constexpr std::size_t kClassificationCodeLength = 4;

// What every rule sees while reading one line.
struct LineContext {
    const PatientKeywords& keys;
    Language language;
    const std::vector<std::string>& classificationList;
    const std::string& line;
    const LineWords& w;
    PatientSummary& summary;
};

// Only the keyword's length of the word is compared, so the word may go on after the keyword.
bool begins(const LineWords& w, int i, std::string_view keyword)
{
    return prefixMatch(keyword, w[i], keyword.size());
}

// Three words joined by spaces, without the trailing spaces of missing ones
// (a date typed as "12/03/1970" is one word).
std::string threeWords(const LineWords& w, int first)
{
    std::string joined = w[first] + " " + w[first + 1] + " " + w[first + 2];
    // When all three words are empty, find_last_not_of gives npos, npos + 1 wraps to 0 and the
    // result is empty.
    joined.erase(joined.find_last_not_of(' ') + 1);
    return joined;
}

bool readBirthDate(LineContext& c)
{
    // English has the keyword at word 1 and the date from word 2; the other languages have it at
    // word 3 with the date from word 4.
    if (c.language == Language::English && begins(c.w, 1, c.keys.birth)) {
        c.summary.birthDate = threeWords(c.w, 2);
        return true;
    }
    if (c.language != Language::English && begins(c.w, 3, c.keys.birth)) {
        c.summary.birthDate = threeWords(c.w, 4);
        return true;
    }
    return false;
}

bool readClassification(LineContext& c)
{
    if (!begins(c.w, 1, c.keys.classification))
        return false;
    c.summary.classification = c.w.joinFrom(2);
    // The first entry whose first four characters match wins; without a match classificationChoice
    // keeps the value it already had.
    for (const std::string& entry : c.classificationList) {
        if (prefixMatch(entry, c.summary.classification, kClassificationCodeLength)) {
            c.summary.classificationChoice = entry;
            break;
        }
    }
    return true;
}

bool readAttack(LineContext& c)
{
    if (!begins(c.w, 3, c.keys.attack) && !begins(c.w, 2, c.keys.attack))
        return false;
    // The value starts at word 4 whether the keyword was at word 3 or word 2.
    c.summary.attackAlteration = c.w.joinFrom(4);
    return true;
}

// The value after the keyword at word 4 or 3, or, in the given language only,
// the value at word 4 after the keyword at word 2.
bool readInstability(LineContext& c, std::string_view keyword, bool thirdWordAllowed, Language wordTwoLanguage,
    std::string& field)
{
    // A keyword at word 4 takes word 5; a keyword at word 3 or word 2 takes word 4.
    if (begins(c.w, 4, keyword))
        field = c.w[5];
    else if (thirdWordAllowed && begins(c.w, 3, keyword))
        field = c.w[4];
    else if (c.language == wordTwoLanguage && begins(c.w, 2, keyword))
        field = c.w[4];
    else
        return false;
    return true;
}

bool readPitch(LineContext& c)
{
    // The pitch keyword may stand at word 3 in every language, the intensity keyword only in
    // Spanish; both accept word 2 only in English.
    return readInstability(c, c.keys.pitch, true, Language::English, c.summary.pitchInstability);
}

bool readIntensity(LineContext& c)
{
    return readInstability(c, c.keys.intensity, c.language == Language::Spanish, Language::English,
        c.summary.amplitudeInstability);
}

bool readNoise(LineContext& c)
{
    if (!begins(c.w, 3, c.keys.noise) && !begins(c.w, 2, c.keys.noise))
        return false;
    // The value is word 4 whichever position the keyword had.
    c.summary.noiseSignal = c.w[4];
    return true;
}

bool readHarmonic(LineContext& c)
{
    if (!begins(c.w, 2, c.keys.harmonic) && !begins(c.w, 3, c.keys.harmonic))
        return false;
    c.summary.harmonicPoverty = c.w[4];
    return true;
}

// A ratio keyword at word k, the ratio name at k + 1 and its value at k + 2.
bool readRatio(LineContext& c, int k)
{
    if (!begins(c.w, k, c.keys.ratio))
        return false;
    // A ratio line naming neither ratio still counts as read, so it never becomes anamnesis.
    if (begins(c.w, k + 1, "A/Z"))
        c.summary.ratioAZ = c.w[k + 2];
    else if (begins(c.w, k + 1, "S/Z"))
        c.summary.ratioSZ = c.w[k + 2];
    return true;
}

bool readRatioFirst(LineContext& c) { return readRatio(c, 1); }

bool readRatioSecond(LineContext& c) { return readRatio(c, 2); }

bool readAverage(LineContext& c)
{
    if (!begins(c.w, 2, c.keys.average))
        return false;
    // The Spanish pattern is checked second, so when both match, its word 4 value wins; the line
    // counts as read even without "a".
    if (begins(c.w, 4, "a"))
        c.summary.phonationTime = c.w[5];
    if (c.language == Language::Spanish && begins(c.w, 3, "a"))
        c.summary.phonationTime = c.w[4];
    return true;
}

bool readFundamental(LineContext& c)
{
    // This keyword is the same in every language, and since this rule comes before readF0, such a
    // line never reaches it.
    if (!begins(c.w, 2, "Fondamental"))
        return false;
    c.summary.meanF0 = c.w.joinFrom(3);
    return true;
}

bool readF0(LineContext& c)
{
    // The keyword may stand at word 2 in every language and at word 3 in English only; the value
    // starts at word 4 either way.
    const bool englishThird = c.language == Language::English && begins(c.w, 3, c.keys.f0);
    if (!begins(c.w, 2, c.keys.f0) && !englishThird)
        return false;
    c.summary.meanF0 = c.w.joinFrom(4);
    return true;
}

bool readRange(LineContext& c)
{
    if (!begins(c.w, 2, c.keys.range))
        return false;
    // Both checks can hold for one line, and each fills its own field from word 5.
    if (begins(c.w, 3, c.keys.vocal))
        c.summary.vocalRange = c.w.joinFrom(5);
    if (begins(c.w, 4, c.keys.notes))
        c.summary.rangeNotes = c.w.joinFrom(5);
    return true;
}

bool readReason(LineContext& c)
{
    if (!begins(c.w, 1, c.keys.reason))
        return false;
    // The reason text starts at word 5, not right after the keyword.
    c.summary.reason = c.w.joinFrom(5);
    return true;
}

bool readFactor(LineContext& c)
{
    for (int f = 0; f < PatientSummary::kFactorCount; ++f) {
        // Factor f's label is the language text numbered kFirstFactorText + f.
        if (begins(c.w, 2, languageText(kFirstFactorText + f, c.language))) {
            const double score = readLenientNumber(c.w[3], PatientSummary::kClearedScore, 5.0, 1.0).value;
            c.summary.scores[f] = roundEven(score);
            c.summary.factorsRead[static_cast<std::size_t>(f)] = true;
            // Reaching the fifth factor records all five current scores, so a factor absent from
            // this block carries the value of an earlier block or kClearedScore; factorsRead tells
            // which were really read.
            if (f == PatientSummary::kFactorCount - 1)
                c.summary.assessments.push_back({c.summary.scores, c.summary.lastDateLine});
            return true;
        }
    }
    return false;
}

bool skipToolLine(LineContext& c)
{
    // Tool lines are taken so they count as neither values nor anamnesis, and like every accepted
    // line they end anamnesis mode.
    return begins(c.w, 1, c.keys.spectrum) || begins(c.w, 1, c.keys.directory) || begins(c.w, 1, "Evaluation");
}

// A rule that stores the word after its keyword at word 1.
bool readFirstWordValue(LineContext& c, std::string_view keyword, std::string& field)
{
    if (!begins(c.w, 1, keyword))
        return false;
    // Only the single word after the keyword is kept: "Anne Marie" stores "Anne".
    field = c.w[2];
    return true;
}

bool readName(LineContext& c) { return readFirstWordValue(c, c.keys.name, c.summary.name); }

bool readSurname(LineContext& c) { return readFirstWordValue(c, c.keys.surname, c.summary.surname); }

bool readSex(LineContext& c) { return readFirstWordValue(c, c.keys.sex, c.summary.sex); }

bool readJob(LineContext& c) { return readFirstWordValue(c, c.keys.job, c.summary.job); }

bool readDate(LineContext& c)
{
    if (!begins(c.w, 1, c.keys.date))
        return false;
    // The whole line is kept and attached to the next completed assessment block.
    c.summary.lastDateLine = c.line;
    return true;
}

using Rule = bool (*)(LineContext&);

// The rules before the anamnesis heading, in order.
constexpr Rule kIdentityRules[] = {readName, readSurname, readSex, readJob};

// The rules after the anamnesis heading, in order.
constexpr Rule kValueRules[] = {
    readBirthDate, readClassification, readAttack, readPitch, readIntensity, readNoise, readHarmonic,
    readRatioFirst, readRatioSecond, readAverage, readFundamental, readF0, readRange, readReason,
    readFactor, skipToolLine, readDate,
};

bool applyRules(LineContext& c, std::span<const Rule> rules)
{
    // The first rule returning true stops the search, so the order of the rule arrays decides
    // which rule takes a line that several would accept.
    for (Rule rule : rules)
        if (rule(c))
            return true;
    return false;
}

// Blank lines (the " " line that opens every tool's block among them) are
// not anamnesis.
bool isBlank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

// A line beginning with ";" is a comment of the record: it has no words
// and is not anamnesis either.
void readLine(LineContext& c, bool& anamnesisMode)
{
    // Comment lines return before any rule, leaving anamnesis mode as it was.
    if (c.line.starts_with(';'))
        return;
    // Any accepted line ends anamnesis mode, so the anamnesis is the run of unaccepted non-blank
    // lines after the heading.
    if (applyRules(c, kIdentityRules)) {
        anamnesisMode = false;
    } else if (begins(c.w, 1, c.keys.anamnesis)) {
        anamnesisMode = true;
    } else if (applyRules(c, kValueRules)) {
        anamnesisMode = false;
    } else if (anamnesisMode && !isBlank(c.line)) {
        c.summary.anamnesis.push_back(c.line);
    }
}

} // namespace

void PatientSummary::clearId(Language language)
{
    name = language == Language::English ? "unknown" : "inconnu";
    surname.clear();
    sex.clear();
    birthDate = "01/01/1960";
    job.clear();
}

void PatientSummary::clearAutoEvaluation()
{
    scores.fill(kClearedScore);
    total = "5/25";
}

void PatientSummary::clearEndurance()
{
    for (std::string* field : {&phonationTime, &ratioSZ, &ratioAZ, &meanF0, &vocalRange, &rangeNotes,
             &attackAlteration, &pitchInstability, &amplitudeInstability, &noiseSignal, &harmonicPoverty})
        field->clear();
}

void readSummaryLines(const std::vector<std::string>& lines, Language language, PatientSummary& summary,
    const std::vector<std::string>& classificationList)
{
    // Only these four are reset; every other field keeps its earlier value unless a line sets it,
    // so callers clear it beforehand.
    summary.anamnesis.clear();
    summary.lastDateLine.clear();
    summary.assessments.clear();
    summary.factorsRead.fill(false);
    bool anamnesisMode = false;
    const PatientKeywords& keys = PatientKeywords::of(language);
    // One LineWords serves every line, while the context is rebuilt per line because it refers to
    // the current line.
    LineWords words;
    for (const std::string& line : lines) {
        splitLineWords(line, words);
        LineContext context{keys, language, classificationList, line, words, summary};
        readLine(context, anamnesisMode);
    }
}

std::optional<int> patientAgeOf(const std::vector<std::string>& lines, Language language, int currentYear)
{
    PatientSummary summary;
    // Emptied so that the default birth date gives no age when no line sets one.
    summary.birthDate.clear();
    readSummaryLines(lines, language, summary, {});
    const std::string& date = summary.birthDate;
    std::optional<int> year;
    // Scans runs of digits, stepping one character past each non-digit; only runs of exactly four
    // digits count and the last one wins, so two-digit day and month runs are skipped.
    for (std::size_t at = 0; at < date.size();) {
        const std::size_t end = date.find_first_not_of("0123456789", at);
        const std::size_t length = (end == std::string::npos ? date.size() : end) - at;
        if (length == 4)
            year = std::stoi(date.substr(at, 4));
        at += length == 0 ? 1 : length;
    }
    constexpr int kOldestAge = 130;
    // A year after currentYear, or more than 130 years before it, gives no age: a year 135 years
    // back returns nullopt.
    if (!year || *year > currentYear || currentYear - *year > kOldestAge)
        return std::nullopt;
    return currentYear - *year;
}

} // namespace tiravel
