/*
 * Builds the sound-file row as one horizontal layout of buttons, an edit field, a progress bar and
 * two name labels. Every widget is created as a child of the row, so Qt deletes them together with
 * it. The constructor sets the layout and the captions that are the same in every language.
 * setTexts fills in the captions and hints that depend on the language and can be called again
 * when the language changes. The public pointers are what the screen connects to.
 */
#include "SoundFileControls.h"

#include "SoundFileTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace tiravel {

namespace {

QPushButton* rowButton(QWidget* parent, const QString& name, int width)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Keeps the button from becoming a dialog's default button when it takes focus.
    button->setAutoDefault(false);
    button->setMinimumWidth(width);
    return button;
}

QLabel* rowLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A label of a name that can be long (the sound file, the speaker): it takes
// the room the row leaves, shows "…" in the middle when its text is longer
// and the whole text as its tooltip, instead of pushing the row's buttons
// out of the window.
class NameLabel final : public QLabel {
public:
    explicit NameLabel(QWidget* parent)
        : QLabel(parent)
    {
        // An Ignored horizontal policy lets the layout give the label less width than its text
        // needs.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    // A width of 0 lets the row shrink the label to nothing, while the height stays the label's
    // own.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        // Set on every paint, so the tooltip follows resizes and text changes; it appears only
        // when the text does not fit.
        setToolTip(fontMetrics().horizontalAdvance(text()) > contentsRect().width() ? text() : QString());
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()));
    }
};

QLabel* nameLabel(QWidget* parent, const char* name)
{
    auto* label = new NameLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A button of a one- or two-letter caption keeps its narrow width instead of
// the width the style gives captioned buttons.
QPushButton* letterButton(QWidget* parent, const QString& name, int width)
{
    QPushButton* button = rowButton(parent, name, width);
    // The fixed width overrides the minimum width that rowButton set.
    button->setFixedWidth(width);
    return button;
}

} // namespace

// Members are initialised in their order of declaration; sbHear starts empty and is filled in the
// body.
SoundFileControls::SoundFileControls(QWidget* parent)
    : QWidget(parent)
    , sbLoad(rowButton(this, QStringLiteral("sbLoad"), 80))
    , sbRecorder(rowButton(this, QStringLiteral("sbRecorder"), 90))
    , sbPlay(rowButton(this, QStringLiteral("sbPlay"), 80))
    , sbFilter(letterButton(this, QStringLiteral("sbFilter"), 30))
    , sbBoost(rowButton(this, QStringLiteral("sbBoost"), 70))
    , sbMinus3dB(letterButton(this, QStringLiteral("sbMinus3dB"), 30))
    , sbPlus3dB(letterButton(this, QStringLiteral("sbPlus3dB"), 30))
    , sbHear {}
    , formantSlot(new QWidget(this))
    , labelHFBF(rowLabel(this, "labelHFBF"))
    , EditHFBF(new QLineEdit(this))
    , ProgressLoad(new QProgressBar(this))
    , LabelSoundFile(nameLabel(this, "LabelSoundFile"))
    , LabelPatient(nameLabel(this, "LabelPatient"))
{
    for (std::size_t i = 0; i < sbHear.size(); ++i) {
        // This gives the captions F1 to F4 and the object names sbHearF1 to sbHearF4.
        const QString caption = QStringLiteral("F%1").arg(i + 1);
        sbHear[i] = letterButton(this, QStringLiteral("sbHear") + caption, 34);
        sbHear[i]->setText(caption);
    }
    sbFilter->setText(QStringLiteral("F"));
    sbMinus3dB->setText(QStringLiteral("-"));
    sbPlus3dB->setText(QStringLiteral("+"));
    EditHFBF->setObjectName(QStringLiteral("EditHFBF"));
    EditHFBF->setFixedWidth(50);
    ProgressLoad->setObjectName(QStringLiteral("ProgressLoad"));
    ProgressLoad->setRange(0, 100);
    ProgressLoad->setValue(0);
    ProgressLoad->setFixedWidth(80);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 2);
    row->setSpacing(6);
    for (QWidget* widget : {static_cast<QWidget*>(sbLoad), static_cast<QWidget*>(sbRecorder),
             static_cast<QWidget*>(sbPlay), static_cast<QWidget*>(ProgressLoad)})
        row->addWidget(widget);
    row->addSpacing(10);
    for (QWidget* widget : {sbFilter, sbBoost, sbMinus3dB, sbPlus3dB})
        row->addWidget(widget);
    row->addSpacing(10);
    formantSlot->setObjectName(QStringLiteral("formantSlot"));
    auto* formants = new QHBoxLayout(formantSlot);
    formants->setContentsMargins(0, 0, 0, 0);
    formants->setSpacing(6);
    for (QPushButton* button : sbHear)
        formants->addWidget(button);
    // The slot keeps the width of the four buttons even while they are moved out, so the rest of
    // the row does not shift.
    formantSlot->setFixedWidth(formants->sizeHint().width());
    row->addWidget(formantSlot);
    row->addSpacing(10);
    row->addWidget(labelHFBF);
    row->addWidget(EditHFBF);
    row->addSpacing(10);
    // Stretch factors 3 and 2 split the row's spare width between the file name and the speaker:
    // 500 spare pixels give 300 and 200.
    row->addWidget(LabelSoundFile, 3);
    row->addWidget(LabelPatient, 2);
}

void SoundFileControls::setTexts(Language language)
{
    namespace file_texts = sound_file_texts;
    const auto text = [language](const TriText& tri) { return QString::fromUtf8(tri.in(language)); };
    sbLoad->setText(text(file_texts::kLoad));
    sbLoad->setToolTip(text(file_texts::kLoadHint));
    sbRecorder->setText(text(file_texts::kRecorder));
    sbRecorder->setToolTip(text(file_texts::kRecorderHint));
    sbPlay->setText(text(file_texts::kPlay));
    sbPlay->setToolTip(text(file_texts::kPlayHint));
    sbFilter->setToolTip(text(file_texts::kFilterHint));
    // The boost caption is a single Latin-1 text, the same in every language.
    sbBoost->setText(QString::fromLatin1(file_texts::kBoost));
    sbPlus3dB->setToolTip(text(file_texts::kPlusHint));
    sbMinus3dB->setToolTip(text(file_texts::kMinusHint));
    for (std::size_t i = 0; i < sbHear.size(); ++i)
        sbHear[i]->setToolTip(text(file_texts::kHearBandHint) + QString::number(i + 1));
    labelHFBF->setText(text(file_texts::kHighLimit));
}

} // namespace tiravel
