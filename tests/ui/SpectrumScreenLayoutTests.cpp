// The spectrum screen's layout: every caption of the button panel and of the
// sound-file row readable at the smallest supported size in the three
// languages, and the formant buttons beside their zones.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "evaluation/spectrum/ui/SoundFileControls.h"
#include "evaluation/spectrum/ui/SoundFileTexts.h"
#include "evaluation/spectrum/ui/SpectrumButtonPanel.h"
#include "evaluation/spectrum/ui/SpectrumTexts.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "shell/ui/PaintBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tiravel {
namespace {

struct CaptionCase {
    Language language;
    bool expert;
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << test::languageCode(c.language) << (c.expert ? " expert" : "");
}

constexpr int kIconGap = 4;
constexpr int kPadding = 4;

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

class SpectrumCaptions : public testing::TestWithParam<CaptionCase> {
protected:
    SpectrumCaptions()
        : program(GetParam().language)
    {
        program.state.expertMode = GetParam().expert;
        window().UpdateOptions();
        window().resize(1024, 768);
        window().FormResize();
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }

    // Every visible caption of a row: its whole text within its own width,
    // and the control within the window.
    void expectReadable(const QWidget& row)
    {
        const QRect inside = window().rect();
        for (const QWidget* control : row.findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&window()))
                continue;
            const std::string where = control->objectName().toStdString() + " \"";
            const QRect placed(control->mapTo(&window(), QPoint(0, 0)), control->size());
            if (const auto* label = qobject_cast<const QLabel*>(control)) {
                const QString text = withoutMnemonic(label->text());
                if (text.isEmpty())
                    continue;
                if (isNameLabel(*label)) {
                    EXPECT_TRUE(inside.contains(placed)) << where << "\"";
                    continue;
                }
                EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(text), label->contentsRect().width())
                    << where << text.toStdString() << "\"";
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
                // The caption, the icon beside it and a little padding on each side.
                const QString text = withoutMnemonic(button->text());
                const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + kIconGap;
                EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(text) + icon + 2 * kPadding,
                    button->width())
                    << where << text.toStdString() << "\"";
            } else if (qobject_cast<const QComboBox*>(control) == nullptr
                && qobject_cast<const QLineEdit*>(control) == nullptr
                && qobject_cast<const QSlider*>(control) == nullptr) {
                continue;
            }
            EXPECT_TRUE(inside.contains(placed)) << where << "\" at " << placed.x() << "," << placed.y() << " "
                                                 << placed.width() << "x" << placed.height();
        }
    }

    // The names shorten themselves in the room the row leaves.
    static bool isNameLabel(const QLabel& label)
    {
        return label.objectName() == QLatin1String("LabelSoundFile") || label.objectName() == QLatin1String("LabelPatient");
    }

    test::ProgramUnderTest program;
};

// At 1024 x 768 each caption of the button panel reads whole, with the
// figures still showing their longest "not available" texts and the
// equalize button in its longest role.
TEST_P(SpectrumCaptions, ReadWholeAt1024By768)
{
    const Language language = GetParam().language;
    SpectrumButtonPanel& buttons = window().buttons();
    QString longestRole;
    for (const TriText& role : {sound_file_texts::kRecompute, spectrum_texts::kKeepSelection})
        if (QString::fromUtf8(role.in(language)).size() > longestRole.size())
            longestRole = QString::fromUtf8(role.in(language));
    buttons.sbEqualize->setText(longestRole);
    buttons.sbEqualize->show();
    SoundFileControls& files = window().fileControls();
    files.LabelSoundFile->setText(QStringLiteral("Fichier son : dupont-marie-avant-a-tenu-longtemps-45ans.wav"));
    files.LabelPatient->setText(QStringLiteral("45 ans, femme"));
    window().FormResize();
    buttons.layout()->activate();
    files.layout()->activate();
    expectReadable(buttons);
    expectReadable(files);
    // The loaded file's name keeps some room, shortened in its middle, except
    // beside the expert's extra buttons.
    if (!GetParam().expert) {
        EXPECT_GE(files.LabelSoundFile->width(), 60);
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndModes, SpectrumCaptions,
    testing::Values(CaptionCase {Language::French, false}, CaptionCase {Language::English, false},
        CaptionCase {Language::Spanish, false}, CaptionCase {Language::French, true},
        CaptionCase {Language::Spanish, true}),
    test::namedBy([](const CaptionCase& c) {
        return test::languageName(c.language) + (c.expert ? "_Expert" : "");
    }));

class SpectrumFormantButtons : public testing::Test {
protected:
    SpectrumFormantButtons()
    {
        window().UpdateOptions();
        window().resize(1024, 768);
        window().FormResize();
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }
    SpectrumButtonPanel& buttons() { return window().buttons(); }
    std::array<QPushButton*, 4>& hear() { return window().fileControls().sbHear; }

    void showFormants(bool down)
    {
        buttons().sbFormants->setChecked(down);
        window().sbFormantsClick();
    }

    test::ProgramUnderTest program;
};

// With "Formants" down each of F1..F4 moves beside its zone, its top 5
// pixels below the zone's upper limit (a man's 800, 2200, 3100 and 4500 Hz
// on a 5000 Hz scale), and goes back to the sound-file row after.
TEST_F(SpectrumFormantButtons, MoveBesideTheirZonesAndBack)
{
    program.analysis().voiceCategory = 0;
    buttons().ComboFreq->setCurrentIndex(1);
    window().ComboFreqChange();
    showFormants(true);
    const QRect panel = window().PaintEnergyTop().geometry();
    const int height = panel.height();
    const double upperHz[] = {800, 2200, 3100, 4500};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect placed(hear()[i]->mapTo(&window(), QPoint(0, 0)), hear()[i]->size());
        const int limitY = height - static_cast<int>(std::nearbyint(upperHz[i] * height / 5000.0));
        EXPECT_EQ(placed.top(), panel.top() + limitY + 5);
        EXPECT_TRUE(panel.contains(placed));
        EXPECT_TRUE(hear()[i]->isVisibleTo(&window()));
    }

    showFormants(false);
    const SoundFileControls& files = window().fileControls();
    for (QPushButton* button : hear()) {
        EXPECT_TRUE(files.isAncestorOf(button));
        EXPECT_TRUE(button->isVisibleTo(&window()));
    }
}

// On the 2500 Hz scale the zones of F3 and F4 reach above the panel: their
// buttons stay inside it, one under the other.
TEST_F(SpectrumFormantButtons, ZonesAboveThePanelKeepTheirButtonsInsideIt)
{
    showFormants(true);
    const QRect panel = window().PaintEnergyTop().geometry();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect placed(hear()[i]->mapTo(&window(), QPoint(0, 0)), hear()[i]->size());
        EXPECT_TRUE(panel.contains(placed));
        if (i > 0) {
            EXPECT_LT(placed.bottom(), hear()[i - 1]->mapTo(&window(), QPoint(0, 0)).y());
        }
    }
}

} // namespace
} // namespace tiravel
