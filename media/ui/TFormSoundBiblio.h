/*
 * Declares the media library window, in which each sound button has a handler that passes its own
 * name string to soundClick; that string is the only link between a handler and its button.
 * Widgets are reached through pointer members and exposed as references for inspection. The window
 * also holds a few shared values: the two memos filled by AddComment, the red/yellow phase used by
 * TimerWaitTimer, and lastPlayedFile_, which soundClick and setLastPlayedFile write and
 * sbSpectreClick reads. The group boxes are stored together with their TriText titles in groups_.
 */
#pragma once

#include "media/SoundLibrary.h"
#include "shell/ui/TiravelWindow.h"

#include <array>
#include <map>
#include <string>

// The Qt types are only forward-declared, because the members below hold them only as pointers and
// the accessors return them as references or pointers.
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace tiravel {

// The database and statistics pages are likewise reached only through pointers, so their headers
// stay out of this one.
class DatabasePage;
class StatisticsPage;

// The media library's sounds ("Sons de la médiathèque"): six tabs of
// reference recordings, each button playing one WAV file of the media
// folder, the altered and pathological voices with three lines of comment,
// and a button that opens the last played sound on the real-time spectrum
// screen. The last two tabs host the recording database and its statistics.
class TFormSoundBiblio final : public TiravelWindow {
public:
    explicit TFormSoundBiblio(const WindowContext& context);

    void FormCreate() override;

    // Plays the button's file and, for a commented button, shows its comment.
    void soundClick(const std::string& buttonName);
    // Selector 2 writes to MemoAlter, 3 to MemoPatho: the memo is cleared
    // and receives the three lines in order.
    void AddComment(int memo, const std::string& line1, const std::string& line2, const std::string& line3);
    // Opens lastPlayedFile_, which is "unknown.WAV" when no sound has been played and no database
    // file has been analysed.
    void sbSpectreClick();
    void PageControlChange(int index);
    void sbQuitClick();
    // While a long computation runs: LabelWait between red and yellow.
    void TimerWaitTimer();

    // The file sbSpectre opens: the last one played, or the last database
    // file analysed; "unknown.WAV" before any.
    const std::string& lastPlayedFile() const { return lastPlayedFile_; }
    // Public so that the database side can replace the played file with the last file it analysed;
    // the name is stored as given, with no check.
    void setLastPlayedFile(const std::string& fileName) { lastPlayedFile_ = fileName; }

    // --- Inspection -------------------------------------------------------------
    QTabWidget& PageControl() const { return *pages_; }
    QPushButton* button(const std::string& name) const;
    // memoAlter_ and memoPatho_ start as nullptr, so these references are valid only once the
    // pages that own the two memos have been built.
    QPlainTextEdit& MemoAlter() const { return *memoAlter_; }
    QPlainTextEdit& MemoPatho() const { return *memoPatho_; }
    QLabel& LabelWait() const { return *labelWait_; }
    QTimer& TimerWait() const { return *timerWait_; }
    // The pages of the database and the statistics.
    DatabasePage& TabDataBase() const { return *pageDatabase_; }
    StatisticsPage& TabStatistics() const { return *pageStatistics_; }

    // --- One handler per button --------------------------------------------------
    void sbAHommeClick() { soundClick("sbAHomme"); }
    void sbAFemmeClick() { soundClick("sbAFemme"); }
    void sbAEnfantClick() { soundClick("sbAEnfant"); }
    void sbMaitreHommeClick() { soundClick("sbMaitreHomme"); }
    void sbMaitreFemmeClick() { soundClick("sbMaitreFemme"); }
    void sbMaitreEnfantClick() { soundClick("sbMaitreEnfant"); }
    void sbSireneHommeClick() { soundClick("sbSireneHomme"); }
    void sbSireneFemmeClick() { soundClick("sbSireneFemme"); }
    void sbSireneEnfantClick() { soundClick("sbSireneEnfant"); }
    void sbAppelHommeClick() { soundClick("sbAppelHomme"); }
    void sbAppelFemmeClick() { soundClick("sbAppelFemme"); }
    void sbAppelEnfantClick() { soundClick("sbAppelEnfant"); }
    void sbAFortHommeClick() { soundClick("sbAFortHomme"); }
    void sbAFortFemmeClick() { soundClick("sbAFortFemme"); }
    void sbAFortEnfantClick() { soundClick("sbAFortEnfant"); }
    void sbDeclameHommeClick() { soundClick("sbDeclameHomme"); }
    void sbDeclameFemmeClick() { soundClick("sbDeclameFemme"); }
    void sbDeclameEnfantClick() { soundClick("sbDeclameEnfant"); }
    void sbSoundSopranoClick() { soundClick("sbSoundSoprano"); }
    void sbSoundMezzoClick() { soundClick("sbSoundMezzo"); }
    void sbSoundTenorClick() { soundClick("sbSoundTenor"); }
    void sbSoundBarytonClick() { soundClick("sbSoundBaryton"); }
    void sbSoundBasseClick() { soundClick("sbSoundBasse"); }
    // The handler and its string keep the name soundAlto, without the sb prefix used by the
    // others.
    void soundAltoClick() { soundClick("soundAlto"); }
    void sbVoyelleFemmeClick() { soundClick("sbVoyelleFemme"); }
    void sbVoyelleEnfantClick() { soundClick("sbVoyelleEnfant"); }
    void sbOraleNasaleClick() { soundClick("sbOraleNasale"); }
    void sbConstrictiveSonoreClick() { soundClick("sbConstrictiveSonore"); }
    void sbConstrictiveSourdeClick() { soundClick("sbConstrictiveSourde"); }
    void sbOcclusiveSonoreClick() { soundClick("sbOcclusiveSonore"); }
    void sbOcclusiveSourdeClick() { soundClick("sbOcclusiveSourde"); }
    void sbNasaleClick() { soundClick("sbNasale"); }
    void sbAutresConsonnesClick() { soundClick("sbAutresConsonnes"); }
    void sbBonjourHommeClick() { soundClick("sbBonjourHomme"); }
    void sbBonjourFemmeClick() { soundClick("sbBonjourFemme"); }
    void sbBonjourEnfantClick() { soundClick("sbBonjourEnfant"); }
    void sbPhraseHommeClick() { soundClick("sbPhraseHomme"); }
    void sbPhraseFemmeClick() { soundClick("sbPhraseFemme"); }
    void sbPhraseEnfantClick() { soundClick("sbPhraseEnfant"); }
    void sbVoyelleHommeClick() { soundClick("sbVoyelleHomme"); }
    void sbViolonClick() { soundClick("sbViolon"); }
    void sbFluteClick() { soundClick("sbFlute"); }
    void sbSonPurClick() { soundClick("sbSonPur"); }
    void sbPianoClick() { soundClick("sbPiano"); }
    void sbClicClick() { soundClick("sbClic"); }
    void sbChirpClick() { soundClick("sbChirp"); }
    void sbTouxClick() { soundClick("sbToux"); }
    void sbSouffleClick() { soundClick("sbSouffle"); }
    void sbSiffleClick() { soundClick("sbSiffle"); }
    void sbPapierClick() { soundClick("sbPapier"); }
    void sbBlancClick() { soundClick("sbBlanc"); }
    void sb40dBClick() { soundClick("sb40dB"); }
    void sb60dBClick() { soundClick("sb60dB"); }
    void sb80dBClick() { soundClick("sb80dB"); }
    void sb100dBClick() { soundClick("sb100dB"); }
    void sbAlter1Click() { soundClick("sbAlter1"); }
    void sbAlter13Click() { soundClick("sbAlter13"); }
    void sbAlter14Click() { soundClick("sbAlter14"); }
    void sbAlter2Click() { soundClick("sbAlter2"); }
    void sbAlter5Click() { soundClick("sbAlter5"); }
    void sbAlter3Click() { soundClick("sbAlter3"); }
    void sbAlter6Click() { soundClick("sbAlter6"); }
    void sbAlter8Click() { soundClick("sbAlter8"); }
    void sbAlter9Click() { soundClick("sbAlter9"); }
    void sbAlter10Click() { soundClick("sbAlter10"); }
    void sbAlter11Click() { soundClick("sbAlter11"); }
    void sbAlter12Click() { soundClick("sbAlter12"); }
    void sbPatho1Click() { soundClick("sbPatho1"); }
    void sbPatho2Click() { soundClick("sbPatho2"); }
    void sbPatho3Click() { soundClick("sbPatho3"); }
    void sbPatho4Click() { soundClick("sbPatho4"); }
    void sbPatho6Click() { soundClick("sbPatho6"); }
    void sbPatho8Click() { soundClick("sbPatho8"); }
    void sbPatho7Click() { soundClick("sbPatho7"); }
    void sbPatho5Click() { soundClick("sbPatho5"); }
    void sbAlter15Click() { soundClick("sbAlter15"); }

protected:
    void reject() override;

private:
    QWidget* buildSoundPage(SoundTab tab);
    // memo is a reference to a pointer, so the page builder can hand the new memo back through the
    // caller's pointer, for example memoAlter_ or memoPatho_.
    QWidget* buildCommentedPage(SoundTab tab, QPlainTextEdit*& memo);
    // groups_ pairs each box with its TriText, which holds one text per language (the
    // in(language()) pattern used elsewhere in this module).
    QGroupBox* buildGroup(SoundTab tab, const TriText& group, int columns);
    void playFile(const std::string& fileName);

    QTabWidget* pages_;
    QPlainTextEdit* memoAlter_ = nullptr;
    QPlainTextEdit* memoPatho_ = nullptr;
    DatabasePage* pageDatabase_ = nullptr;
    StatisticsPage* pageStatistics_ = nullptr;
    QLabel* labelSynthetic_;
    QLabel* labelWait_;
    QPushButton* sbSpectre_;
    QPushButton* sbQuit_;
    QTimer* timerWait_;
    std::map<std::string, QPushButton*> buttons_;
    std::map<QGroupBox*, TriText> groups_;
    // The {} initialiser sets both entries to nullptr; the size of two matches the two commented
    // tabs, the altered and the pathological voices.
    std::array<QGroupBox*, 2> commentGroups_ {};
    // The current phase of LabelWait's red/yellow alternation, flipped by TimerWaitTimer.
    bool waitRed_ = false;
    std::string lastPlayedFile_ = kUnknownSoundFile;
};

} // namespace tiravel
