#pragma once

#include "evaluation/VoiceProfile.h"
#include "shell/LiveTools.h"
#include "shell/ui/ToolWindow.h"

#include <QString>

#include <string>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;
class QWidget;

namespace tiravel {

class PaintBox;

// The phonetogram: every voiced frame of a take or a sound file placed by
// pitch and level, up to five takes superposed in their colours over the
// reference contour of the speaker's category.
class TFormProfil final : public ToolWindow, public LiveTools {
public:
    static constexpr std::int32_t kPianoKeys = 9;

    explicit TFormProfil(const WindowContext& context);

    void FormCreate() override;
    // One analysed buffer (toolMode 6): the frame's energy and its F0 in Hz.
    void AddToProfil(double myEnergy, double myF0) override;
    void DrawProfilRealTime() override;

    void PlotProfil(std::int32_t myi, std::int32_t myj, std::int32_t myk);
    void DrawProfil(bool flag);
    void DrawPalette();
    void ClearProfil(std::int32_t myPlane);
    void ClearFilenames();
    void sbEnergyOnClick();
    void sbFileClick(std::int32_t slot);
    void sbLoadClick();
    // Analyses a WAV file into the current slot; false when it could not be
    // loaded or another file is being analysed.
    bool analyseFile(const std::string& path);
    void sbRecorderClick();
    void sbClearSpaceClick();
    void sbPlayClick();
    void sbPatientClick();
    void ComboRepereChange();
    void TrackBarProfilChange();
    void pianoKeyClick(std::int32_t key);
    void TimerRepaintTimer();
    void TimerWaitTimer();
    void sbHelpClick();

    const VoiceProfile& profile() const { return profile_; }
    PaintBox& PaintProfil() const { return *paintProfil_; }
    PaintBox& PaintPalette() const { return *paintPalette_; }
    QToolButton& sbEnergyOn() const { return *sbEnergyOn_; }
    QPushButton& sbFile(std::int32_t slot) const;
    QPushButton& pianoKey(std::int32_t key) const;
    QComboBox& ComboRepere() const { return *comboRepere_; }
    QSlider& TrackBarProfil() const { return *trackBarProfil_; }
    QLabel& LabelADV() const { return *labelADV_; }
    QLabel& LabelDb() const { return *labelDb_; }
    QLabel& LabelWait() const { return *labelWait_; }
    QPushButton& sbPlay() const { return *sbPlay_; }
    bool redrawRequested() const { return redrawRequest_; }
    // The caption of an empty slot (1..5).
    QString emptySlotCaption(std::int32_t slot) const;

protected:
    void prepareOptions() override;
    void layoutControls() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void setSlotCaption(std::int32_t slot, const QString& caption, bool filled);
    void selectComboForCategory();
    void placePianoKeys();
    void stopLiveTake();
    double noiseThreshold() const;
    void drawScales(QPainter& p, const ProfilePlot& plot);
    void drawContour(QPainter& p, const ProfilePlot& plot);
    // The file name shortened to 28 characters.
    static QString shortName(const QString& name);

    VoiceProfile profile_;
    bool redrawRequest_ = true;
    // A file is being analysed: the window stays alive meanwhile, but
    // nothing may start another analysis or a live take into the grid.
    bool analysing_ = false;
    std::string lastSoundPath_;
    QToolButton* sbEnergyOn_;
    QButtonGroup* slots_;
    QPushButton* sbLoad_;
    QPushButton* sbRecorder_;
    QPushButton* sbClearSpace_;
    QPushButton* sbPlay_;
    QPushButton* sbPatient_;
    QPushButton* sbHelp_;
    QComboBox* comboRepere_;
    QSlider* trackBarProfil_;
    QLabel* labelNoise_;
    QLabel* labelADV_;
    QLabel* labelDb_;
    QLabel* labelWait_;
    QWidget* pianoRow_;
    FixedArray<QPushButton*, kPianoKeys> pianoKeys_;
    QPlainTextEdit* memoPhonetogram_;
    PaintBox* paintProfil_;
    PaintBox* paintPalette_;
    QTimer* timerRepaint_;
    QTimer* timerWait_;
};

} // namespace tiravel
