/*
 * Builds the spectrum screen's fixed-height control panel. Every control is created in the
 * constructor's initialiser list as a child of the panel, stored in a const public pointer and
 * given an object name. The constructor then sets icons, sizes and combo items, installs a
 * vertical layout, and calls the four row builders in top-to-bottom order. Each builder appends
 * one horizontal layout to that vertical layout. setTexts fills the captions and hints afterwards
 * and can be called again to change the language.
 */
#include "SpectrumButtonPanel.h"

#include "SpectrumIcons.h"
#include "SpectrumTexts.h"
#include "shell/ReferenceTexts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tiravel {

namespace {

// Returns the same pointer with its type kept, so a widget can be created, named and stored within
// a single member initialiser.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The checkable flag separates toggles (microphone, zoom, white background, formants) from
// one-shot buttons (clear, help, patient).
QToolButton* toolButton(QWidget* parent, const char* name, bool checkable)
{
    auto* button = named(new QToolButton(parent), name);
    button->setCheckable(checkable);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(24, 24));
    button->setMinimumHeight(34);
    return button;
}

// Turning off autoDefault keeps the button from becoming a dialog's default button when it has
// focus.
QPushButton* panelButton(QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(parent), name);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setMinimumHeight(34);
    return button;
}

// With the page step and tick interval both 1, each notch is one value. TrackBar therefore has six
// positions (0..5) and TrackSpeed has five (0..4).
QSlider* slider(QWidget* parent, const char* name, int maximum)
{
    auto* track = named(new QSlider(Qt::Horizontal, parent), name);
    track->setRange(0, maximum);
    track->setPageStep(1);
    track->setTickPosition(QSlider::TicksBelow);
    track->setTickInterval(1);
    track->setFixedWidth(90);
    return track;
}

// The readout font is two points larger than the label's default and bold. The minimum width
// reserves room for the readout text.
QLabel* figure(QWidget* parent, const char* name, int width)
{
    auto* label = named(new QLabel(parent), name);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 2);
    font.setBold(true);
    label->setFont(font);
    label->setMinimumWidth(width);
    return label;
}

// A sunken vertical line that separates groups within a row.
QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// Members are initialised in the header's declaration order. Every helper needs only `this` as the
// parent, so the panel owns and deletes each widget. The close button's object name is "sbClose".
SpectrumButtonPanel::SpectrumButtonPanel(QWidget* parent)
    : QWidget(parent)
    , sbRecordOn(toolButton(this, "sbRecordOn", true))
    , sbClearSpace(toolButton(this, "sbClearSpace", false))
    , sbFull(toolButton(this, "sbFull", true))
    , energyTopBtn(panelButton(this, "energyTopBtn"))
    , energyBottomBtn(panelButton(this, "energyBottomBtn"))
    , labelMaxFrequency(named(new QLabel(this), "labelMaxFrequency"))
    , ComboFreq(named(new QComboBox(this), "ComboFreq"))
    , labelSensitivity(named(new QLabel(this), "labelSensitivity"))
    , TrackBar(slider(this, "TrackBar", 5))
    , labelSpeed(named(new QLabel(this), "labelSpeed"))
    , TrackSpeed(slider(this, "TrackSpeed", 4))
    , sbWhiteBG(toolButton(this, "sbWhiteBG", true))
    , sbFormants(toolButton(this, "sbFormants", true))
    , sbHelp(toolButton(this, "sbHelp", false))
    , sbQuit(named(new QPushButton(this), "sbClose"))
    , LabelF0(figure(this, "LabelF0", 130))
    , LabeldB(figure(this, "LabeldB", 190))
    , LabelF(figure(this, "LabelF", 240))
    , LabelDuration(figure(this, "LabelDuration", 170))
    , labelDetectF0(named(new QLabel(this), "labelDetectF0"))
    , EditFilter(named(new QLineEdit(this), "EditFilter"))
    , labelBoost(named(new QLabel(this), "labelBoost"))
    , EditBoost(named(new QLineEdit(this), "EditBoost"))
    , sbEqualize(named(new QPushButton(this), "sbEqualize"))
    , sbPatient(toolButton(this, "sbPatient", false))
    , sbDumpFFT(named(new QPushButton(QStringLiteral("D-FFT"), this), "sbDumpFFT"))
    , sbDumpF0(named(new QPushButton(QStringLiteral("D-F0"), this), "sbDumpF0"))
    , sbEmail(named(new QPushButton(QStringLiteral("Email spectrogram to :"), this), "sbEmail"))
    , EditEmail(named(new QLineEdit(this), "EditEmail"))
{
    setObjectName("PanelButtons");
    setFixedHeight(kPanelHeight);
    // The microphone starts with its off icon, drawn at 28 pixels instead of the 24 that
    // toolButton sets.
    sbRecordOn->setIcon(SpectrumIcons::microphone(false));
    sbRecordOn->setIconSize(QSize(28, 28));
    sbClearSpace->setIcon(SpectrumIcons::eraser());
    sbFull->setIcon(SpectrumIcons::zoom());
    sbHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    sbQuit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    sbQuit->setIconSize(QSize(20, 20));
    sbQuit->setMinimumHeight(34);
    sbQuit->setAutoDefault(false);
    // These two toggles show only their captions.
    sbWhiteBG->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbFormants->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Items run from 10000 Hz down to 500 Hz, so index 0 is 10000 Hz. Any code that reads the
    // combo's index depends on this order.
    for (const char* item : {"10000 Hz", "5000 Hz", "2500 Hz", "1000 Hz", "500 Hz"})
        ComboFreq->addItem(QString::fromLatin1(item));
    EditFilter->setFixedWidth(50);
    EditBoost->setFixedWidth(50);
    sbEqualize->setAutoDefault(false);
    // The equalize button is created hidden but still sits in the fourth row's layout, so showing
    // it later needs no layout change.
    sbEqualize->hide();
    sbPatient->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The three expert buttons share autoDefault off and a 30-pixel minimum height.
    for (QPushButton* button : {sbDumpFFT, sbDumpF0, sbEmail}) {
        button->setAutoDefault(false);
        button->setMinimumHeight(30);
    }
    EditEmail->setFixedWidth(220);

    // Giving the layout `this` as its parent installs it as the panel's layout. The row builders
    // fetch it through layout() and cast it, so it must exist before they run. Their call order is
    // the rows' vertical order.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 4, 6, 2);
    rows->setSpacing(4);
    buildFirstRow();
    buildSecondRow();
    buildThirdRow();
    buildFourthRow();
}

// The actions: microphone, clearing and zoom, the panel choice, the
// spectrogram's colours, help and quit.
void SpectrumButtonPanel::buildFirstRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(sbRecordOn);
    row->addWidget(sbClearSpace);
    row->addWidget(sbFull);
    row->addWidget(separator(this));
    row->addWidget(energyTopBtn);
    row->addWidget(energyBottomBtn);
    row->addWidget(separator(this));
    row->addWidget(sbWhiteBG);
    row->addWidget(sbFormants);
    // The stretch pushes help and quit to the right edge.
    row->addStretch(1);
    row->addWidget(sbHelp);
    row->addWidget(sbQuit);
    // The cast relies on the constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// The scales, then the patient file and the expert dumps.
void SpectrumButtonPanel::buildSecondRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // Each label is linked to the control it describes as its buddy.
    labelMaxFrequency->setBuddy(ComboFreq);
    row->addWidget(labelMaxFrequency);
    row->addWidget(ComboFreq);
    row->addSpacing(10);
    labelSensitivity->setBuddy(TrackBar);
    row->addWidget(labelSensitivity);
    row->addWidget(TrackBar);
    row->addSpacing(10);
    labelSpeed->setBuddy(TrackSpeed);
    row->addWidget(labelSpeed);
    row->addWidget(TrackSpeed);
    // The stretch pushes the patient and dump buttons to the right.
    row->addStretch(1);
    row->addWidget(sbPatient);
    row->addSpacing(12);
    row->addWidget(sbDumpFFT);
    row->addWidget(sbDumpF0);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// The figures under the mouse or of the live voice.
void SpectrumButtonPanel::buildThirdRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(LabelF0);
    row->addWidget(LabeldB);
    row->addWidget(LabelF);
    row->addWidget(LabelDuration);
    // The trailing stretch keeps the four readouts packed at the left.
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// The analysis settings of a sound and the expert mail.
void SpectrumButtonPanel::buildFourthRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    labelDetectF0->setBuddy(EditFilter);
    row->addWidget(labelDetectF0);
    row->addWidget(EditFilter);
    row->addWidget(sbEqualize);
    row->addSpacing(12);
    labelBoost->setBuddy(EditBoost);
    row->addWidget(labelBoost);
    row->addWidget(EditBoost);
    // The stretch pushes the mail button and its address field to the right.
    row->addStretch(1);
    row->addWidget(sbEmail);
    row->addWidget(EditEmail);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void SpectrumButtonPanel::setTexts(Language language, const ReferenceTexts& referenceTexts)
{
    namespace texts = spectrum_texts;
    // `text` picks the given language's string from a TriText and decodes it as UTF-8. `shared`
    // looks up one of the program's shared texts by number.
    const auto text = [language](const TriText& tri) { return QString::fromUtf8(tri.in(language)); };
    const auto shared = [&referenceTexts](int n) { return QString::fromStdString(referenceTexts[n]); };
    sbRecordOn->setText(text(texts::kMicrophone));
    sbRecordOn->setToolTip(text(texts::kMicrophoneHint));
    sbClearSpace->setText(text(texts::kClearSpace));
    sbClearSpace->setToolTip(text(texts::kClearSpaceHint));
    sbFull->setText(text(texts::kFull));
    sbFull->setToolTip(text(texts::kFullHint));
    energyTopBtn->setText(shared(6));
    energyTopBtn->setToolTip(text(texts::kTopPanelHint));
    energyBottomBtn->setText(shared(kTextPatient));
    energyBottomBtn->setToolTip(text(texts::kBottomPanelHint));
    labelMaxFrequency->setText(text(texts::kMaxFrequency));
    ComboFreq->setToolTip(text(texts::kMaxFrequencyHint));
    labelSensitivity->setText(text(texts::kSensitivity));
    TrackBar->setToolTip(text(texts::kSensitivityHint));
    labelSpeed->setText(text(texts::kSpeed));
    TrackSpeed->setToolTip(text(texts::kSpeedHint));
    sbWhiteBG->setText(text(texts::kWhiteBackground));
    sbWhiteBG->setToolTip(text(texts::kWhiteBackgroundHint));
    sbFormants->setText(text(texts::kFormants));
    sbFormants->setToolTip(text(texts::kFormantsHint));
    sbHelp->setText(shared(kTextHelp));
    sbHelp->setToolTip(text(texts::kHelpHint));
    sbQuit->setText(shared(kTextClose));
    sbQuit->setToolTip(shared(kTextCloseHint));
    labelDetectF0->setText(text(texts::kDetectF0));
    labelBoost->setText(text(texts::kBoost));
    // The hidden equalize button still receives its caption, so it is ready if shown.
    sbEqualize->setText(text(texts::kKeepSelection));
    // Every call resets the four readouts to their "not available" texts, so a language change
    // clears any figure on display.
    LabelF0->setText(text(texts::kFundamentalNotAvailable));
    LabeldB->setText(text(texts::kAmplitudeNotAvailable));
    LabelF->setText(text(texts::kFrequencyNotAvailable));
    LabelDuration->setText(text(texts::kDurationNotAvailable));
    sbPatient->setText(text(texts::kPatientFile));
    sbPatient->setToolTip(text(texts::kPatientFileHint));
}

} // namespace tiravel
