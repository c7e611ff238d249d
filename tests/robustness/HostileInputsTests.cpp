// Files from anywhere (a colleague's USB stick, a mail attachment) and names
// no one expects: each is read as the program reads any file, with its
// limits, and nothing already stored is lost. The time each takes is shown
// by bench/HostileInputsBenchmarks.cpp.
#include "audio/WavReader.h"
#include "patient/PatientRecordSession.h"
#include "patient/PatientStore.h"
#include "patient/PatientSummary.h"
#include "patient/RtfCharset.h"
#include "patient/RtfReader.h"
#include "patient/RtfWriter.h"
#include "shell/MailSettings.h"
#include "shell/StartupSettings.h"
#include "shell/VoiceDisorderTable.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

class NoProgress final : public ProgressSink {
public:
    void advance() override {}
    void processMessages() override {}
};

void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

std::string textOf(const fs::path& file)
{
    const std::vector<std::uint8_t> bytes = test::readFile(file);
    return {bytes.begin(), bytes.end()};
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// --- Sound files -------------------------------------------------------------

struct WavCase {
    const char* name;
    std::size_t samples;         // written after the header
    bool claimsFourGigabytes;    // RIFF and data sizes at their largest
    std::uint64_t sparseSize;    // when not 0, the file is extended (with holes) to this size
    std::int32_t expectedLength; // soundLength after the load
};

class HostileWav : public ::testing::TestWithParam<WavCase> {};

// The reader stops at the buffer's 500000 samples and at the file's real
// end, whatever the header claims.
TEST_P(HostileWav, LoadsWhatFitsTheSoundBuffer)
{
    const WavCase& c = GetParam();
    test::TempFolder temp;
    const fs::path file = temp.path("voix.wav");
    std::vector<std::int16_t> samples(c.samples);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 1000);
    std::vector<std::uint8_t> bytes = test::wavBytes(samples);
    if (c.claimsFourGigabytes) {
        put32(bytes, 4, 0xFFFFFFFFu);
        put32(bytes, 40, 0xFFFFFFFFu);
    }
    test::writeFile(file, bytes);
    if (c.sparseSize != 0)
        fs::resize_file(file, c.sparseSize);
    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    NoProgress progress;
    loadWavFile(*state, file.string(), Language::French, errors, progress);
    EXPECT_EQ(state->loadStatus, 0);
    EXPECT_TRUE(errors.errors.empty());
    ASSERT_EQ(state->soundLength, c.expectedLength);
    // The loaded sample i is file sample i + 4.
    EXPECT_DOUBLE_EQ(state->soundBuffer[1], 5 / 500.0);
    const std::size_t last = static_cast<std::size_t>(c.expectedLength) + 4;
    EXPECT_DOUBLE_EQ(state->soundBuffer[static_cast<std::size_t>(c.expectedLength)],
        last < samples.size() ? (last % 1000) / 500.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileWav,
    ::testing::Values(WavCase {"FiveHundredThousandSamples", 500000, false, 0, 499995},
        WavCase {"LongerThanTheBuffer", 600000, false, 0, 500000},
        WavCase {"ClaimsFourGigabytes", 20000, true, 0, 19995},
        WavCase {"FourGigabytesOfHoles", 20000, true, 0x100000040ULL, 500000}),
    test::namedBy([](const WavCase& c) { return c.name; }));

// --- Settings and classification --------------------------------------------

const std::string kTenMegabytes(10 * 1024 * 1024, 'x');

struct SettingsCase {
    const char* name;
    std::string file;
    std::string url;
    double calibration;
    Language language;
    std::string mailServer;
};

class HugeSettingsLine : public ::testing::TestWithParam<SettingsCase> {};

// A line of 10 MB is read like any other: its value is cut to what the
// setting holds, and the lines around it keep their meaning.
TEST_P(HugeSettingsLine, KeepsTheOtherSettings)
{
    const SettingsCase& c = GetParam();
    test::TempFolder temp;
    const fs::path file = temp.path("tiravel4.ini");
    writeText(file, c.file);
    test::RecordingErrorReporter errors;
    const StartupSettings settings = readSettingsFile(file, errors);
    EXPECT_EQ(settings.webPageUrl, c.url);
    EXPECT_DOUBLE_EQ(settings.calibration, c.calibration);
    EXPECT_EQ(settings.language, c.language);
    EXPECT_TRUE(errors.errors.empty());
    const MailSettings mail = readMailSettings(file);
    EXPECT_EQ(mail.server, c.mailServer);
    EXPECT_LE(mail.signature.size(), 250u);
}

INSTANTIATE_TEST_SUITE_P(Files, HugeSettingsLine,
    ::testing::Values(
        SettingsCase {"FirstLine", kTenMegabytes + "\nhttp://cabinet.example/\n2.5\nEN\nmail-server = smtp.example\n",
            "http://cabinet.example/", 2.5, Language::English, "smtp.example"},
        SettingsCase {"WebAddress", "TIRAVEL 4\nhttp://" + kTenMegabytes + "\n2.5\nSP\nmail-server = smtp.example\n",
            "http://" + kTenMegabytes.substr(0, 243), 2.5, Language::Spanish, "smtp.example"},
        SettingsCase {"MailSignature",
            "TIRAVEL 4\nhttp://cabinet.example/\n0.5\nEN\nmail-signature = " + kTenMegabytes
                + "\nmail-server = smtp.example\n",
            "http://cabinet.example/", 0.5, Language::English, "smtp.example"},
        SettingsCase {"WholeFileOnOneLine", kTenMegabytes, kDefaultWebPageUrl, 1.0, Language::French, ""}),
    test::namedBy([](const SettingsCase& c) { return c.name; }));

// The table holds its 1000 entries of 128 bytes at most, in file order.
TEST(HugeClassification, KeepsItsFirstThousandEntries)
{
    std::string lines = "0100" + kTenMegabytes + "\n";
    for (int i = 1; i < 100000; ++i)
        lines += std::to_string(1000 + i % 9000) + " trouble " + std::to_string(i) + "\r\n";
    test::TempFolder temp;
    writeText(temp.path("nomenclature.txt"), lines);
    VoiceDisorderTable table;
    table.readFile(temp.path("nomenclature.txt"));
    ASSERT_EQ(table.count(), VoiceDisorderTable::kCapacity);
    EXPECT_EQ(table[0].code, 100);
    EXPECT_EQ(table[0].label, kTenMegabytes.substr(0, 128));
    EXPECT_EQ(table[999].code, 1999);
    EXPECT_EQ(table[999].label, " trouble 999");
}

// --- Patient records ----------------------------------------------------------

// A record of 50 MB opens, reads back and is saved again whole.
TEST(HugeRecord, OpensReadsBackAndSavesWhole)
{
    RtfDocument document;
    document.appendParagraph("Nom: Dupont");
    document.appendParagraph("Anamnèse:");
    const std::string line = "Séance du 12/03/2024 : voix soufflée, fatigue en fin de journée ; exercices de souffle.";
    while (document.paragraphs.size() < 560000)
        document.appendParagraph(line);
    test::TempFolder temp;
    const PatientStore store(temp.path(""));
    ASSERT_TRUE(store.save("dupont.RTF", writeRtf(document)));
    ASSERT_GE(fs::file_size(temp.path("dupont.RTF")), 50u * 1000 * 1000);

    const RtfReadResult read = readRtfFile(temp.path("dupont.RTF"));
    ASSERT_TRUE(read.ok) << read.error;
    const std::vector<std::string> lines = read.document.plainLines();
    ASSERT_EQ(lines.size(), document.paragraphs.size());
    PatientSummary summary;
    readSummaryLines(lines, Language::French, summary, {});
    EXPECT_EQ(summary.name, "Dupont");

    ASSERT_TRUE(store.save("dupont.RTF", writeRtf(read.document)));
    EXPECT_EQ(readRtfFile(temp.path("dupont.RTF")).document.plainLines(), lines);
}

// The record written with every ASCII byte as a "\'hh" escape, one group per
// run: the reader then takes the text one character at a time.
std::string escapedByteByByte(const RtfDocument& document)
{
    static const char* const hex = "0123456789abcdef";
    std::string rtf = "{\\rtf1\\ansi ";
    for (const RtfParagraph& paragraph : document.paragraphs) {
        for (const RtfRun& run : paragraph.runs) {
            rtf += run.format.bold ? "{\\b " : "{";
            for (std::size_t pos = 0; pos < run.text.size();) {
                const std::size_t begin = pos;
                const char32_t c = readUtf8(run.text, pos);
                if (c >= 0x20 && c < 0x7F)
                    rtf += std::string("\\'") + hex[c >> 4] + hex[c & 0xF];
                else
                    rtf += rtfText(std::string_view(run.text).substr(begin, pos - begin));
            }
            rtf += "}";
        }
        rtf += "\\par\n";
    }
    return rtf + "}";
}

// A large record read from plain text in stretches gives what it gives read
// character by character, its summary holds the values of its lines, and
// saving it again writes the very bytes it was read from.
TEST(HugeRecord, ReadsAndSavesAsCharacterByCharacter)
{
    RtfDocument document;
    document.appendParagraph("Nom: Dupont");
    document.appendParagraph("Prénom: Élodie");
    document.appendParagraph("Date de naissance : 12 mars 1960");
    document.appendParagraph("Anamnèse:");
    RtfCharFormat bold;
    bold.bold = true;
    std::size_t anamnesisLines = 0;
    for (int i = 0; i < 30000; ++i, ++anamnesisLines) {
        RtfParagraph& paragraph = document.paragraphs.emplace_back();
        paragraph.append("Séance " + std::to_string(i), bold);
        paragraph.append(i % 97 == 0 ? " " + std::string(300 + i % 7, 'x') + " {fin}\\"
                                     : " du 12/03/2024 :\tvoix soufflée « souffle » 中 😀 {a} \\b ; exercices.",
            {});
    }
    document.appendParagraph(" 1) Confort 3/5");

    const std::string written = writeRtf(document);
    const RtfReadResult fast = readRtf(written);
    const RtfReadResult slow = readRtf(escapedByteByByte(document));
    ASSERT_TRUE(fast.ok) << fast.error;
    ASSERT_TRUE(slow.ok) << slow.error;
    ASSERT_EQ(fast.document.paragraphs, slow.document.paragraphs);
    ASSERT_EQ(fast.document.paragraphs, document.paragraphs);

    PatientSummary summary;
    readSummaryLines(fast.document.plainLines(), Language::French, summary, {});
    EXPECT_EQ(summary.name, "Dupont");
    EXPECT_EQ(summary.surname, "Élodie");
    EXPECT_EQ(summary.birthDate, "12 mars 1960");
    ASSERT_EQ(summary.anamnesis.size(), anamnesisLines);
    EXPECT_EQ(summary.anamnesis.back(), document.paragraphs[anamnesisLines + 3].text());
    EXPECT_EQ(summary.scores[0], 3);

    EXPECT_EQ(writeRtf(fast.document), written);
    EXPECT_EQ(writeRtf(slow.document), written);
}

struct NameCase {
    const char* name;
    std::string fileName;
};

std::string longUtf8Name(std::size_t bytes, std::string_view end)
{
    std::string name;
    while (name.size() + 2 + end.size() <= bytes)
        name += "é";
    while (name.size() + end.size() < bytes)
        name += "a";
    return name + std::string(end);
}

class HostileRecordName : public ::testing::TestWithParam<NameCase> {};

// Whatever bytes a record's name holds, it is listed, found, saved with its
// backup and erased aside under its own name, and no other file changes.
TEST_P(HostileRecordName, IsSavedListedAndErasedUnderItsOwnName)
{
    const std::string& fileName = GetParam().fileName;
    test::TempFolder temp;
    writeText(temp.path("voisin.rtf"), "{\\rtf1 voisin}");
    const PatientStore store(temp.path(""));
    ASSERT_TRUE(store.save(fileName, "{\\rtf1 premier}"));
    ASSERT_TRUE(store.save(fileName, "{\\rtf1 second}"));
    std::vector<std::string> both = {fileName, "voisin.rtf"};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(store.list(), both);
    EXPECT_EQ(store.find(fileName), temp.path(fileName));
    EXPECT_EQ(textOf(temp.path(fileName)), "{\\rtf1 second}");

    ASSERT_TRUE(store.erase(fileName));
    EXPECT_EQ(store.list(), std::vector<std::string> {"voisin.rtf"});
    std::vector<std::string> erased;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp.path("")))
        if (entry.path().filename().string().find(".erased-") != std::string::npos)
            erased.push_back(textOf(entry.path()));
    EXPECT_EQ(erased, std::vector<std::string> {"{\\rtf1 second}"});
    EXPECT_EQ(textOf(temp.path("voisin.rtf")), "{\\rtf1 voisin}");
}

INSTANTIATE_TEST_SUITE_P(Names, HostileRecordName,
    ::testing::Values(NameCase {"Quotes", "o'brien \"jr\".RTF"}, NameCase {"Semicolons", "dupont; rm -rf ~.RTF"},
        NameCase {"Newline", "dupont\nmartin.RTF"}, NameCase {"LeadingDashes", "--help.RTF"},
        NameCase {"InvalidUtf8", "dup\xFF\xFEont\xC3.RTF"}, NameCase {"Longest", longUtf8Name(255, ".RTF")}),
    test::namedBy([](const NameCase& c) { return c.name; }));

struct TypedCase {
    const char* name;
    std::string typed;
    std::string patient; // empty: refused
};

class TypedRecordName : public ::testing::TestWithParam<TypedCase> {};

// A typed name is refused when its file could not be kept in the data
// folder under that name: a line break or another control character, or a
// file name longer than the folder holds.
TEST_P(TypedRecordName, GivesThePatientNameOrIsRefused)
{
    EXPECT_EQ(patientNameOfTypedName(GetParam().typed, "nouveau"), GetParam().patient);
}

INSTANTIATE_TEST_SUITE_P(Names, TypedRecordName,
    ::testing::Values(TypedCase {"Quotes", "o'brien \"jr\"", "o'brien \"jr\""},
        TypedCase {"Semicolons", "dupont;martin;", "dupont;martin;"}, TypedCase {"Newline", "dupont\nmartin", ""},
        TypedCase {"Tab", "dupont\tmartin", ""}, TypedCase {"LeadingDashes", "--help", ""},
        TypedCase {"LongestThatFits", longUtf8Name(251, ""), longUtf8Name(251, "")},
        TypedCase {"TooLongForTheFolder", longUtf8Name(252, ""), ""},
        TypedCase {"LongestWithItsOwnExtension", longUtf8Name(255, ".rtf"), longUtf8Name(251, "")},
        TypedCase {"InvalidUtf8", "dup\xFF\xFEont", "dup\xFF\xFEont"}),
    test::namedBy([](const TypedCase& c) { return c.name; }));

} // namespace
} // namespace tiravel
