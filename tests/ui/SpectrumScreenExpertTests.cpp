// The spectrum screen in expert mode: the list of the current folder's sound
// files, loading from it, and the memo of the expert functions.
#include "UiTestSupport.h"

#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/ui/IndicatorPanel.h"
#include "evaluation/spectrum/ui/SoundFileChooser.h"
#include "evaluation/spectrum/ui/SoundFileControls.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// The page of TabIndicators that holds the gauges, where the expert list and memo live; showGauges
// selects it.
constexpr int kTabIndicatorsIndex = 2;

// Row texts in list order, so comparisons check the order as well as the names.
std::vector<std::string> rowsOf(const QListWidget& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.count(); ++i)
        rows.push_back(list.item(i)->text().toStdString());
    return rows;
}

std::vector<std::string> linesOf(const QPlainTextEdit& memo)
{
    std::vector<std::string> lines;
    // SkipEmptyParts drops empty lines, so a trailing newline adds no empty entry to the
    // comparison.
    for (const QString& line : memo.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.push_back(line.toStdString());
    return lines;
}

// A folder holding a.wav, b.WAV and notes.txt, below the installation.
class ExpertFileList : public testing::Test {
protected:
    explicit ExpertFileList(bool expert = true)
    {
        // Set before UpdateOptions and FormResize so that both see the expert mode.
        program.state.expertMode = expert;
        window().resize(1280, 860);
        window().UpdateOptions();
        window().FormResize();
        // With the chooser installed, sbLoadClick loads chooser.path instead of asking the user.
        window().setSoundFileChooser(chooser);
        fs::create_directories(folder);
        VoiceSpec sound;
        sound.f0Hz = 220;
        sound.seconds = 1.0;
        // a.wav at 220 Hz and b.WAV at 150 Hz let the readout tests tell the two sounds apart.
        test::writeFile(folder / "a.wav", test::wavBytes(synthesizeVoice(sound)));
        sound.f0Hz = 150;
        test::writeFile(folder / "b.WAV", test::wavBytes(synthesizeVoice(sound)));
        // A file that is not a sound; the list must leave it out while keeping both .wav and .WAV.
        test::writeFile(folder / "notes.txt", std::vector<std::uint8_t> {'x'});
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }
    QListWidget& list() { return *window().indicatorPanel().FileListBox; }
    QPlainTextEdit& memo() { return *window().indicatorPanel().MemoExpert; }
    std::string soundPath() { return program->soundFiles().currentSoundPath; }
    void showGauges() { window().TabIndicators().setCurrentIndex(kTabIndicatorsIndex); }

    void openA()
    {
        chooser.path = (folder / "a.wav").string();
        window().sbLoadClick();
    }

    test::ProgramUnderTest program;
    // Initialised after program, which is declared first, because it reads program.installation.
    fs::path folder = program.installation.root() / "voices";
    test::FixedSoundChooser chooser;
};

class NormalFileList : public ExpertFileList {
protected:
    NormalFileList() : ExpertFileList(false) {}
};

TEST_F(NormalFileList, ListAndMemoStayHiddenAndEmpty)
{
    openA();
    showGauges();
    EXPECT_TRUE(list().isHidden());
    EXPECT_TRUE(memo().isHidden());
    EXPECT_EQ(list().count(), 0);
    EXPECT_TRUE(memo().toPlainText().isEmpty());
    // -1 means no row of the list holds the loaded file.
    EXPECT_EQ(window().loadedFileIndex(), -1);
}

// The mean F0 the expert readout shows, 0 when it shows none.
double readoutF0(const QLabel& readout)
{
    const QString text = readout.text();
    if (!text.startsWith("meanF0 ") || text.startsWith("meanF0 ---"))
        return 0;
    // Skips the seven characters of "meanF0 " and takes the first word: "meanF0 219.8 ..." gives
    // 219.8. A readout starting "meanF0 ---" gives 0.
    return text.mid(7).section(' ', 0, 0).toDouble();
}

TEST_F(NormalFileList, MeasuresReadoutStaysHidden)
{
    openA();
    showGauges();
    const QLabel* readout = window().findChild<QLabel*>("MeasuresReadout");
    ASSERT_NE(readout, nullptr);
    EXPECT_FALSE(readout->isVisibleTo(&window()));
}

TEST_F(ExpertFileList, MeasuresReadoutFollowsTheSoundAndTheSpan)
{
    openA();
    showGauges();
    const QLabel* readout = window().findChild<QLabel*>("MeasuresReadout");
    ASSERT_NE(readout, nullptr);
    EXPECT_TRUE(readout->isVisibleTo(&window()));
    EXPECT_NEAR(readoutF0(*readout), 220, 1.0) << readout->text().toStdString();
    for (const char* key : {"jitterLocal", "shimmerLocal", "hnr", "cpps"})
        EXPECT_TRUE(readout->text().contains(key)) << key;

    // Choosing row 1 loads b.WAV, so the readout must switch to about 150 Hz.
    list().setCurrentRow(1);
    EXPECT_NEAR(readoutF0(*readout), 150, 1.0) << "a new sound: its measures";
    window().sbOneSecondClick();
    const QString oneSecond = readout->text();
    window().sbAllClick();
    // The one-second span and the whole sound give different texts, while F0 stays near 150 Hz.
    EXPECT_NE(readout->text(), oneSecond) << "another span: other measures";
    EXPECT_NEAR(readoutF0(*readout), 150, 1.0);
}

TEST_F(ExpertFileList, ListShowsTheFolderWavFilesWithTheLoadedOneSelected)
{
    openA();
    showGauges();
    EXPECT_FALSE(list().isHidden());
    EXPECT_FALSE(memo().isHidden());
    EXPECT_EQ(rowsOf(list()), (std::vector<std::string> {"a.wav", "b.WAV"}));
    EXPECT_EQ(list().currentRow(), 0);
    EXPECT_EQ(window().loadedFileIndex(), 0);
    EXPECT_EQ(soundPath(), (folder / "a.wav").string());
}

TEST_F(ExpertFileList, ListFollowsTheGaugePanel)
{
    openA();
    showGauges();
    EXPECT_TRUE(list().isVisibleTo(&window()));
    window().TabIndicators().setCurrentIndex(0);
    EXPECT_FALSE(list().isVisibleTo(&window()));
}

TEST_F(ExpertFileList, ChoosingAFileLoadsItAndMakesItsFolderCurrent)
{
    openA();
    list().setCurrentRow(1);
    EXPECT_EQ(soundPath(), (folder / "b.WAV").string());
    EXPECT_EQ(window().windowTitle().toStdString(), "Spectrogramme du son \"b.WAV\"");
    EXPECT_EQ(window().loadedFileIndex(), 1);
    // Both paths are made canonical so that symlinks in the temporary root do not fail the
    // comparison.
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(folder));
    EXPECT_FALSE(window().loadingSound());
}

TEST_F(ExpertFileList, ChangeDuringALoadIsIgnored)
{
    openA();
    bool changed = false;
    // When the load's progress reaches 10 the row is changed once, while the load is still
    // running.
    QObject::connect(window().fileControls().ProgressLoad, &QProgressBar::valueChanged, [&](int value) {
        if (value == 10 && !changed) {
            changed = true;
            list().setCurrentRow(1);
        }
    });
    window().DoLoadFile((folder / "a.wav").string());
    ASSERT_TRUE(changed);
    EXPECT_EQ(soundPath(), (folder / "a.wav").string());
    // Two "Read a.wav" lines, one from openA and one from DoLoadFile; b.WAV was never read.
    EXPECT_EQ(linesOf(memo()), (std::vector<std::string> {"Read a.wav", "Read a.wav"}));
}

TEST_F(ExpertFileList, EachLoadAddsAReadLineToTheMemo)
{
    openA();
    list().setCurrentRow(1);
    // A file that does not exist still adds its Read line.
    window().DoLoadFile((folder / "missing.wav").string());
    EXPECT_EQ(linesOf(memo()), (std::vector<std::string> {"Read a.wav", "Read b.WAV", "Read missing.wav"}));
}

} // namespace
} // namespace tiravel
