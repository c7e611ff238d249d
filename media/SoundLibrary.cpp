/*
 * Holds the fixed catalogue of sound-library buttons as one constant table and answers questions
 * about it. Callers can take the whole table in tab order, look up one button by control name, or
 * get a tab caption. Each entry carries its tab, its group and button captions as French, English
 * and Spanish texts, and its WAV file name. Altered and pathological voices also carry three
 * comment lines, in French and English only. memoSelector and commentLines read those comment
 * lines to choose the memo that receives them and the language shown. The table is const with
 * static storage, so pointers and references into it stay valid for the whole run.
 */
#include "SoundLibrary.h"

#include <algorithm>

namespace tiravel {

namespace {

// Group captions, each shared by every button of one group in kButtons; as everywhere in this
// file, a TriText lists French, then English, then Spanish.
constexpr TriText kSustainedA {"Voyelle [a] tenue", "Sustained vowel [a]", "Vocal [a] sostenida"};
constexpr TriText kSentence {"Phrase lue", "Read sentence", "Frase leída"};
// The siren group pairs with the three voices like the other normal groups: each of the six normal
// groups has one Homme, Femme and Enfant button, in that order.
constexpr TriText kSiren {"Sirène", "Siren", "Sirena"};
constexpr TriText kCalling {"Voix d'appel", "Calling voice", "Voz de llamada"};
// Louder counterpart of kSustainedA; its files are prefixed afort_ rather than a_.
constexpr TriText kLouderA {"Voyelle [a] plus forte", "Louder vowel [a]", "Vocal [a] más fuerte"};
constexpr TriText kDeclaimed {"Phrase déclamée", "Declaimed sentence", "Frase declamada"};
// Same words as the Trained tab caption returned by soundTabCaption, but a separate constant:
// editing one leaves the other unchanged.
constexpr TriText kTrained {"Voix travaillées", "Trained voices", "Voces entrenadas"};
constexpr TriText kVowels {"Voyelles", "Vowels", "Vocales"};
constexpr TriText kConsonants {"Consonnes", "Consonants", "Consonantes"};
// Same text as the Speech tab caption but used as a group caption; the Speech tab holds three
// groups, kVowels, kConsonants and kSpeech.
constexpr TriText kSpeech {"Parole", "Speech", "Habla"};
constexpr TriText kVariousSounds {"Sons divers", "Various sounds", "Sonidos diversos"};
constexpr TriText kNoise {"Bruit", "Noise", "Ruido"};
// Caption of the four /a/ recordings at 40, 60, 80 and 100 dB, whose button captions read the same
// in all three languages.
constexpr TriText kPower {"Puissance", "Power", "Potencia"};
// Group caption of every Altered button; each of those carries non-empty French comment lines,
// which memoSelector relies on.
constexpr TriText kAltered {"Voix altérées", "Altered voices", "Voces alteradas"};
// Group caption of every Pathological-tab button, including sbAlter15 whose name suggests the
// Altered tab; the tab field, not the name, decides where it shows and which memo it uses.
constexpr TriText kPathological {"Voix pathologiques", "Pathological voices", "Voces patológicas"};

// Every button of the first six tabs, tab by tab, in the order of their
// groups on the tab.
const std::array<SoundButton, kSoundButtonCount> kButtons {{
    {"sbAHomme", SoundTab::Normal, kSustainedA, {"Homme", "Man", "Hombre"}, "a_homme.WAV"},
    {"sbAFemme", SoundTab::Normal, kSustainedA, {"Femme", "Woman", "Mujer"}, "a_femme.WAV"},
    {"sbAEnfant", SoundTab::Normal, kSustainedA, {"Enfant", "Child", "Niño"}, "a_enfant.WAV"},
    {"sbMaitreHomme", SoundTab::Normal, kSentence, {"Homme", "Man", "Hombre"}, "maitrecorbeau_homme.WAV"},
    {"sbMaitreFemme", SoundTab::Normal, kSentence, {"Femme", "Woman", "Mujer"}, "maitrecorbeau_femme.WAV"},
    {"sbMaitreEnfant", SoundTab::Normal, kSentence, {"Enfant", "Child", "Niño"}, "maitrecorbeau_enfant.WAV"},
    {"sbSireneHomme", SoundTab::Normal, kSiren, {"Homme", "Man", "Hombre"}, "sirene_homme.WAV"},
    {"sbSireneFemme", SoundTab::Normal, kSiren, {"Femme", "Woman", "Mujer"}, "sirene_femme.WAV"},
    {"sbSireneEnfant", SoundTab::Normal, kSiren, {"Enfant", "Child", "Niño"}, "sirene_enfant.WAV"},
    {"sbAppelHomme", SoundTab::Normal, kCalling, {"Homme", "Man", "Hombre"}, "appel_homme.WAV"},
    {"sbAppelFemme", SoundTab::Normal, kCalling, {"Femme", "Woman", "Mujer"}, "appel_femme.WAV"},
    {"sbAppelEnfant", SoundTab::Normal, kCalling, {"Enfant", "Child", "Niño"}, "appel_enfant.WAV"},
    {"sbAFortHomme", SoundTab::Normal, kLouderA, {"Homme", "Man", "Hombre"}, "afort_homme.WAV"},
    {"sbAFortFemme", SoundTab::Normal, kLouderA, {"Femme", "Woman", "Mujer"}, "afort_femme.WAV"},
    {"sbAFortEnfant", SoundTab::Normal, kLouderA, {"Enfant", "Child", "Niño"}, "afort_enfant.WAV"},
    {"sbDeclameHomme", SoundTab::Normal, kDeclaimed, {"Homme", "Man", "Hombre"}, "declame_homme.WAV"},
    {"sbDeclameFemme", SoundTab::Normal, kDeclaimed, {"Femme", "Woman", "Mujer"}, "declame_femme.WAV"},
    {"sbDeclameEnfant", SoundTab::Normal, kDeclaimed, {"Enfant", "Child", "Niño"}, "declame_enfant.WAV"},
    {"sbSoundSoprano", SoundTab::Trained, kTrained, {"Soprano", "Soprano", "Soprano"}, "vocaliseSoprano.WAV"},
    {"sbSoundMezzo", SoundTab::Trained, kTrained, {"Mezzo", "Mezzo", "Mezzo"}, "vocaliseMezzo.WAV"},
    {"sbSoundTenor", SoundTab::Trained, kTrained, {"Tenor", "Tenor", "Tenor"}, "vocaliseTenor.WAV"},
    {"sbSoundBaryton", SoundTab::Trained, kTrained, {"Baryton", "Baritone", "Barítono"}, "vocaliseBaryton.WAV"},
    {"sbSoundBasse", SoundTab::Trained, kTrained, {"Basse", "Bass", "Bajo"}, "vocaliseBasse.WAV"},
    {"soundAlto", SoundTab::Trained, kTrained, {"Alto", "Alto", "Contralto"}, "vocaliseAlto.WAV"},
    {"sbVoyelleHomme", SoundTab::Speech, kVowels, {"Homme", "Man", "Hombre"}, "voyelles_homme.WAV"},
    {"sbVoyelleFemme", SoundTab::Speech, kVowels, {"Femme", "Woman", "Mujer"}, "voyelles_femme.WAV"},
    {"sbVoyelleEnfant", SoundTab::Speech, kVowels, {"Enfant", "Child", "Niño"}, "voyelles_enfant.WAV"},
    {"sbOraleNasale", SoundTab::Speech, kVowels, {"Orales/Nasales", "Oral/Nasal", "Orales/Nasales"},
        "orales_nasales.WAV"},
    {"sbConstrictiveSonore", SoundTab::Speech, kConsonants,
        {"Constrictives Sonores", "Voiced fricatives", "Fricativas sonoras"}, "constrictives_sonores.WAV"},
    {"sbConstrictiveSourde", SoundTab::Speech, kConsonants,
        {"Constrictives Sourdes", "Voiceless fricatives", "Fricativas sordas"}, "constrictives_sourdes.WAV"},
    {"sbOcclusiveSonore", SoundTab::Speech, kConsonants, {"Occlusives Sonores", "Voiced stops", "Oclusivas sonoras"},
        "occlusives_sonores.WAV"},
    {"sbOcclusiveSourde", SoundTab::Speech, kConsonants, {"Occlusives Sourdes", "Voiceless stops", "Oclusivas sordas"},
        "occlusives_sourdes.WAV"},
    {"sbNasale", SoundTab::Speech, kConsonants, {"Nasales", "Nasals", "Nasales"}, "nasales.WAV"},
    {"sbAutresConsonnes", SoundTab::Speech, kConsonants, {"Autres consonnes", "Other consonants", "Otras consonantes"},
        "autres_consonnes.WAV"},
    {"sbBonjourHomme", SoundTab::Speech, kSpeech, {"Bonjour homme", "Hello man", "Buenos días hombre"},
        "bonjour_homme.WAV"},
    {"sbBonjourFemme", SoundTab::Speech, kSpeech, {"Bonjour femme", "Hello woman", "Buenos días mujer"},
        "bonjour_femme.WAV"},
    {"sbBonjourEnfant", SoundTab::Speech, kSpeech, {"Bonjour enfant", "Hello child", "Buenos días niño"},
        "bonjour_enfant.WAV"},
    {"sbPhraseHomme", SoundTab::Speech, kSpeech, {"Phrase homme", "Sentence man", "Frase hombre"}, "phrase_homme.WAV"},
    {"sbPhraseFemme", SoundTab::Speech, kSpeech, {"Phrase femme", "Sentence woman", "Frase mujer"}, "phrase_femme.WAV"},
    {"sbPhraseEnfant", SoundTab::Speech, kSpeech, {"Phrase enfant", "Sentence child", "Frase niño"},
        "phrase_enfant.WAV"},
    {"sbViolon", SoundTab::SoundsNoises, kVariousSounds, {"Violon", "Violin", "Violín"}, "violon.WAV"},
    {"sbFlute", SoundTab::SoundsNoises, kVariousSounds, {"Flûte", "Flute", "Flauta"}, "flutepan.WAV"},
    {"sbSonPur", SoundTab::SoundsNoises, kVariousSounds, {"Son pur", "Pure tone", "Tono puro"}, "la.WAV"},
    {"sbPiano", SoundTab::SoundsNoises, kVariousSounds, {"Piano", "Piano", "Piano"}, "piano.WAV"},
    {"sbClic", SoundTab::SoundsNoises, kNoise, {"Clic", "Click", "Clic"}, "clic.WAV"},
    {"sbChirp", SoundTab::SoundsNoises, kVariousSounds, {"Chirp", "Chirp", "Chirp"}, "chirp.WAV"},
    {"sbToux", SoundTab::SoundsNoises, kVariousSounds, {"Toux", "Cough", "Tos"}, "toux.WAV"},
    {"sbSouffle", SoundTab::SoundsNoises, kNoise, {"Souffle", "Breath", "Soplo"}, "souffle.WAV"},
    {"sbSiffle", SoundTab::SoundsNoises, kVariousSounds, {"Sifflement", "Whistle", "Silbido"}, "sifflement.WAV"},
    {"sbPapier", SoundTab::SoundsNoises, kNoise, {"Papier froissé", "Crumpled paper", "Papel arrugado"},
        "papier_froisse.WAV"},
    {"sbBlanc", SoundTab::SoundsNoises, kNoise, {"Bruit blanc", "White noise", "Ruido blanco"}, "bruit_blanc.WAV"},
    {"sb40dB", SoundTab::SoundsNoises, kPower, {"/a/ 40 dB", "/a/ 40 dB", "/a/ 40 dB"}, "a_40dB.WAV"},
    {"sb60dB", SoundTab::SoundsNoises, kPower, {"/a/ 60 dB", "/a/ 60 dB", "/a/ 60 dB"}, "a_60dB.WAV"},
    {"sb80dB", SoundTab::SoundsNoises, kPower, {"/a/ 80 dB", "/a/ 80 dB", "/a/ 80 dB"}, "a_80dB.WAV"},
    {"sb100dB", SoundTab::SoundsNoises, kPower, {"/a/ 100 dB", "/a/ 100 dB", "/a/ 100 dB"}, "a_100dB.WAV"},
    {"sbAlter1", SoundTab::Altered, kAltered, {"Homme timbre soufflé", "Man, breathy timbre", "Hombre, timbre soplado"},
        "hommeasouffle.WAV",
        {"Durée très limitée", "Présence importante de souffle (traces apériodiques)",
            "Sonorisation courte et difficile"},
        {"Very limited duration.", "Important presence of breath, aperiodic traces.", "Short and poor sound"}},
    {"sbAlter13", SoundTab::Altered, kAltered,
        {"Voix nasonnée instable", "Unstable nasal voice", "Voz nasal inestable"}, "voix_instable.WAV",
        {"Attaque éraillée", "Instabilité en hauteur", "Nasonnement"},
        {"Hoarse attack", "Pitch instability", "Nasal speech"}},
    {"sbAlter14", SoundTab::Altered, kAltered, {"Homme timbre pauvre", "Man, poor timbre", "Hombre, timbre pobre"},
        "voixpauvreinstable.WAV",
        {"Attaque un peu dure, bonne stabilité en fréquence", "Lente décroissance de la puissance",
            "Timbre qui s’appauvri, peu d’harmoniques visibles"},
        {"Attack a little hard, good frequency stability", "slow decline of the voice intensity",
            "few harmonics visible, depleted spectrum"}},
    {"sbAlter2", SoundTab::Altered, kAltered, {"Femme attaque dure", "Woman, hard attack", "Mujer, ataque duro"},
        "attaque_dure.WAV",
        {"Attaque dure", "Instabilité en hauteur importante", "Dégradation spectrale au cours du temps progressive"},
        {"Attack hard", "Pitch instability", "Progressive spectral degradation over time"}},
    {"sbAlter5", SoundTab::Altered, kAltered, {"Femme timbre pauvre", "Woman, poor timbre", "Mujer, timbre pobre"},
        "timbre_appauvri.WAV", {"Instabilité en hauteur et en intensité", "Légère dégradation spectrale", ""},
        {"Pitch and power instability", "Light spectral degradation over time", ""}},
    {"sbAlter3", SoundTab::Altered, kAltered,
        {"Femme timbre soufflé", "Woman, breathy timbre", "Mujer, timbre soplado"}, "voix_soufflee.WAV",
        {"Attaque dure, très peu d'énergie sur les harmoniques 3,4 et 5",
            "Modulation d’amplitude intermittente responsable du caractère éraillé du timbre",
            "Fréquence fondamentale basse"},
        {"Hard attack, very little energy on low-order harmonics", "Amplitude modulation, hoarse voice",
            "low fundamental frequency"}},
    {"sbAlter6", SoundTab::Altered, kAltered, {"Femme hypophonie", "Woman, hypophonia", "Mujer, hipofonía"},
        "voix_faible.WAV",
        {"Toute l’énergie est concentrée sur la fréquence fondamentale", "Très peu d'harmoniques visibles",
            "Timbre très pauvre"},
        {"All energy is focused on the fundamental frequency", "very few visible harmonics", "very poor stamp tone"}},
    {"sbAlter8", SoundTab::Altered, kAltered,
        {"Homme timbre désonorisé", "Man, devoiced timbre", "Hombre, timbre ensordecido"}, "parkinson.WAV",
        {"Instabilité en hauteur et en intensité", "Dégradation spectrale importante, bruit autour de 1000 Hz",
            "Traces erratiques responsable du caractère légèrement éraillé"},
        {"Instability in height and intensity", "Important spectral degradation, noisy aspect around 1000 Hz",
            "erratic traces responsible for the slightly hoarse character of the voice"}},
    {"sbAlter9", SoundTab::Altered, kAltered, {"Femme voix instable", "Woman, unstable voice", "Mujer, voz inestable"},
        "Voix_instable2.WAV",
        {"Attaque instable en hauteur, puis voix instable en hauteur et en intensité",
            "Dégradation spectrale importante", "Serrage après l’attaque"},
        {"Unstable attack pitch, unstable voice pitch and intensity", "Important spectral degradation",
            "tight voice after attack"}},
    {"sbAlter10", SoundTab::Altered, kAltered,
        {"Femme hauteur instable", "Woman, unstable pitch", "Mujer, tono inestable"}, "voixinstablehauteur.WAV",
        {"Importante instabilité en hauteur dans les 2 premières secondes", "Très peu d’énergie sur les harmoniques",
            "Faible durée de phonation"},
        {"Significant pitch instability in the first 2 seconds", "very little energy in higher harmonics",
            "short duration of phonation"}},
    {"sbAlter11", SoundTab::Altered, kAltered,
        {"Homme intensité instable", "Man, unstable intensity", "Hombre, intensidad inestable"},
        "voixinstableintensite.WAV", {"Importante instabilité en intensité", "Court et moyen terme", ""},
        {"Important power instability", "Short and mid-term", ""}},
    {"sbAlter12", SoundTab::Altered, kAltered, {"Femme serrage", "Woman, pressed voice", "Mujer, voz apretada"},
        "voix_instable3.WAV",
        {"Voix relativement riche en harmoniques bien réparties sur le spectre fréquentiel",
            "Instabilité en hauteur et en intensité",
            "Eraillée : présence de traces erratiques inter-harmonique au temps 3.0s"},
        {"Voice relatively rich in harmonics well distributed over the frequency spectrum",
            "instability in pitch and intensity", "erratic inter-harmonic traces at time 3.0s"}},
    {"sbPatho1", SoundTab::Pathological, kPathological,
        {"Dysphonie spasm. sévère", "Severe spasmodic dysphonia", "Disfonía espasmódica severa"},
        "dysphspasmodphrase.WAV",
        {"Désonorisation, serrage maximal empêchant la vibration laryngée", "Harmoniques invisibles",
            "Seuls les formants apparaissent"},
        {"Un-sound, maximum tightening preventing laryngeal vibration", "Harmonics invisible", "Only formants appear"}},
    {"sbPatho2", SoundTab::Pathological, kPathological, {"Voix spasmée", "Spasmodic voice", "Voz espasmódica"},
        "dysphspasmod2phrase.WAV", {"Serrages intermittent visibles sur le spectre", "", ""},
        {"Intermittent clamping visible on the spectrum", "", ""}},
    {"sbPatho3", SoundTab::Pathological, kPathological,
        {"Timbre serré peu modulé", "Pressed, monotonous timbre", "Timbre apretado poco modulado"},
        "femmephraserauqueserree.WAV",
        {"Energie concentrée sur l'harmonique 2 et 3", "Faibles modulations",
            "Traces erratiques visibles sur l'ensemble du spectre"},
        {"Energy focused on harmonic 2 and 3", "weak modulations", "erratic traces visible across the spectrum"}},
    {"sbPatho4", SoundTab::Pathological, kPathological,
        {"Homme laryngectomie", "Man, laryngectomy", "Hombre, laringectomía"}, "hommetracheo.WAV",
        {"Les harmoniques sont visibles jusqu'à 1500 Hz", "Prothèse vocale", "Aucune énergie au delà de 1500 Hz"},
        {"Harmonics are visible up to 1500 Hz", "Voice prosthesis", "No energy beyond 1500 Hz"}},
    {"sbPatho6", SoundTab::Pathological, kPathological,
        {"Homme Parkinson", "Man, Parkinson's disease", "Hombre, Parkinson"}, "parkinson.WAV",
        {"Instabilité en hauteur et en intensité", "Légère dégradation spectrale",
            "Traces erratiques responsable du caractère légèrement éraillé"},
        {"Instability in pitch and intensity.", "Slight spectral degradation.",
            "Erratic traces responsible for slightly scuffed voice"}},
    {"sbPatho8", SoundTab::Pathological, kPathological,
        {"Homme voix oesophag.", "Man, oesophageal voice", "Hombre, voz esofágica"}, "hommevoixoeso.WAV",
        {"Très peu de sonorisation, d'harmonique ni de fondamental", "Temps de sonorisation très court",
            "Zones d'énergie principalement sur le formant F1"},
        {"Very little sound, harmonic or fondamental.", "Very short sound duration",
            "Most of the energy in format 1 zone"}},
    {"sbPatho7", SoundTab::Pathological, kPathological, {"Femme dystonie", "Woman, dystonia", "Mujer, distonía"},
        "voixspasmee.WAV", {"Grande instabilité en hauteur", "Interruptions harmoniques liées aux spasmes", ""},
        {"Important pitch instability in height", "Interrupted harmonics related to spasms", ""}},
    {"sbPatho5", SoundTab::Pathological, kPathological,
        {"Femme voix bitonale", "Woman, biphonic voice", "Mujer, voz bitonal"}, "voixbitonale.WAV",
        {"Vibration parasite à 50 Hz qui disparaît à 2.5 s", "Apparition de sous-harmoniques séparées de 50 Hz",
            "Aspect aléatoire du formant F2 entre 1 et 2 s"},
        {"50 Hz parasite vibration which disappears after 2.5 s", "emergence of sub-harmonics separated by 50 Hz",
            "random aspect of formant F2 between 1 and 2 s"}},
    {"sbAlter15", SoundTab::Pathological, kPathological,
        {"Paralysie récurrentielle", "Recurrent nerve paralysis", "Parálisis recurrencial"}, "paralysie_recurr.WAV",
        {"Faible durée de phonation", "Bruit important", "Seulement 2 harmoniques significatives"},
        {"Very small duration", "Strong noise", "Only 2 harmonics"}},
}};

} // namespace

// Captions of all eight tabs, including Database and Statistics, which own no entry in kButtons
// and so show no sound buttons.
TriText soundTabCaption(SoundTab tab)
{
    // There is no default label, so a new SoundTab enumerator left out here can be flagged by the
    // compiler's switch warnings rather than silently falling through to the empty caption.
    switch (tab) {
    case SoundTab::Normal: return {"Voix normales", "Normal voices", "Voces normales"};
    // Written out again rather than reusing kTrained, so the tab and the group caption can
    // diverge.
    case SoundTab::Trained: return {"Voix travaillées", "Trained voices", "Voces entrenadas"};
    case SoundTab::Speech: return {"Parole", "Speech", "Habla"};
    case SoundTab::SoundsNoises: return {"Sons et Bruits", "Sounds and noises", "Sonidos y ruidos"};
    case SoundTab::Altered: return {"Voix altérées", "Altered voices", "Voces alteradas"};
    case SoundTab::Pathological: return {"Voix pathologiques", "Pathological voices", "Voces patológicas"};
    case SoundTab::Database: return {"Base de données", "Data Base", "Base de datos"};
    case SoundTab::Statistics: return {"Statistiques", "Statistics", "Estadísticas"};
    }
    // Reached only for a value outside the eight enumerators, for example
    // static_cast<SoundTab>(9); it gives three empty texts rather than null pointers.
    return {"", "", ""};
}

// The buttons in table order, tab by tab. A file name can back two buttons: sbAlter8 and sbPatho6
// both name parkinson.WAV, so a file list built from this array holds that name twice unless
// duplicates are dropped.
const std::array<SoundButton, kSoundButtonCount>& soundButtons()
{
    // A reference to the static table; it never dangles and is never copied here.
    return kButtons;
}

// Linear scan over kButtons; with names unique in the table, the first match is the only one.
const SoundButton* soundButton(const std::string& name)
{
    // Exact, case-sensitive comparison against the control name as written in the table:
    // "soundAlto" has no sb prefix, so soundButton("sbAlto") gives nullptr while
    // soundButton("soundAlto") finds the Alto button.
    const auto found
        = std::find_if(kButtons.begin(), kButtons.end(), [&](const SoundButton& b) { return name == b.name; });
    // The returned pointer addresses the static entry itself, so it stays valid after this call.
    return found == kButtons.end() ? nullptr : &*found;
}

// Picks the memo from the tab only after confirming the button has comments, since commented()
// looks just at the first French line.
int memoSelector(const SoundButton& button)
{
    // Normal, trained, speech and sound buttons keep their default empty lines, so they all give 0
    // here.
    if (!button.commented())
        return 0;
    // sbAlter8 gives 2 because it is on the Altered tab; sbAlter15 gives 3 because its tab is
    // Pathological, even though its name starts like the altered ones.
    return button.tab == SoundTab::Pathological ? 3 : 2;
}

// Chooses between the French and English arrays; there are no Spanish lines, so Spanish falls back
// to French with one exception.
std::array<std::string, 3> commentLines(const SoundButton& button, Language language)
{
    // The name is wrapped in std::string so the comparison is on text rather than pointer
    // equality. For Spanish, sbAlter13 yields "Hoarse attack", "Pitch instability" and "Nasal
    // speech", while sbAlter2 in Spanish yields its French lines.
    const bool english
        = language == Language::English || (language == Language::Spanish && std::string(button.name) == "sbAlter13");
    const auto& lines = english ? button.english : button.french;
    // Copies the three lines into strings. An uncommented button gives three empty strings, and a
    // button with only two lines, such as sbAlter5, gives an empty third one.
    return {lines[0], lines[1], lines[2]};
}

} // namespace tiravel
