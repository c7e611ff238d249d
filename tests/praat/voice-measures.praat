# The standard voice measures of every WAV file of a folder, one line per
# file: name, mean F0 (Hz), local jitter (%), local shimmer (%), local
# shimmer (dB), mean harmonicity (dB), CPPS (dB), separated by tabs;
# "undefined" where Praat gives no value.
#   praat --run voice-measures.praat FOLDER
form Voice measures
    sentence folder .
endform

list = Create Strings as file list: "files", folder$ + "/*.wav"
Sort
n = Get number of strings
for i to n
    selectObject: list
    name$ = Get string: i
    sound = Read from file: folder$ + "/" + name$
    duration = Get total duration
    f0 = undefined
    jitter = undefined
    shimmer = undefined
    shimmerDb = undefined
    hnr = undefined
    cpps = undefined
    if duration > 2 / 75
        selectObject: sound
        pitch = To Pitch (cc): 0, 75, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 600
        f0 = Get mean: 0, 0, "Hertz"
        selectObject: sound, pitch
        pulses = To PointProcess (cc)
        jitter = Get jitter (local): 0, 0, 0.0001, 0.02, 1.3
        selectObject: sound, pulses
        shimmer = Get shimmer (local): 0, 0, 0.0001, 0.02, 1.3, 1.6
        shimmerDb = Get shimmer (local_dB): 0, 0, 0.0001, 0.02, 1.3, 1.6
        selectObject: sound
        harmonicity = To Harmonicity (cc): 0.01, 75, 0.1, 1.0
        hnr = Get mean: 0, 0
        removeObject: pitch, pulses, harmonicity
    endif
    if duration > 0.1
        selectObject: sound
        cepstrogram = To PowerCepstrogram: 60, 0.002, 5000, 50
        cpps = Get CPPS: "no", 0.01, 0.001, 60, 330, 0.05, "Parabolic", 0.001, 0, "Straight", "Robust"
        removeObject: cepstrogram
    endif
    removeObject: sound
    appendInfoLine: name$, tab$, fixed$ (f0, 6), tab$, fixed$ (jitter * 100, 6), tab$, fixed$ (shimmer * 100, 6),
    ... tab$, fixed$ (shimmerDb, 6), tab$, fixed$ (hnr, 6), tab$, fixed$ (cpps, 6)
endfor
