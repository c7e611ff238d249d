#!/usr/bin/env python3
"""Generates docs/validity.md: the standard voice measures and the five voice
indicators against the synthesized defects of the validation sweep, with
Praat's measures beside ours.

    python3 scripts/validity.py [BUILD_FOLDER] [OUTPUT]

Needs the built tiravel4-voice-sweep and tiravel4-analyze, and praat.
Steps: write the sweep into a temporary folder; measure it with
`tiravel4-analyze --measures --csv --jobs 2` and with Praat's command line
(tests/praat/voice-measures.praat); per speaker group and defect, the
Spearman rank correlation of each value with the defect's size and the
smallest defect at which it passes its normal limit; the page.
"""
import csv
import io
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MEASURES = ["meanF0", "jitterLocal", "shimmerLocal", "shimmerLocalDb", "hnr", "cpps"]
INDICATORS = ["attackAlteration", "pitchInstability", "amplitudeInstability", "noiseSignalRatio", "harmonicPoverty"]
GROUPS = [("man", 110.0), ("woman", 210.0), ("child", 320.0)]

# Normal limits and the side on which a value is pathological. The
# indicators' limit is the program's own (above 1 pathological). The
# measures' limits are the conventional reference values of the field for
# sustained vowels (jitter 1.04 %, shimmer 3.81 %, 0.35 dB as used with
# MDVP; a harmonics-to-noise ratio below 20 dB); CPPS and mean F0 have no
# single limit that fits every recording set-up and speaker, so no crossing
# is reported for them.
LIMITS = {
    "jitterLocal": (1.04, "above"),
    "shimmerLocal": (3.81, "above"),
    "shimmerLocalDb": (0.35, "above"),
    "hnr": (20.0, "below"),
}
for name in INDICATORS:
    LIMITS[name] = (1.0, "above")

UNITS = {"meanF0": "Hz", "jitterLocal": "%", "shimmerLocal": "%", "shimmerLocalDb": "dB", "hnr": "dB", "cpps": "dB"}


def number(text):
    try:
        value = float(text)
    except (TypeError, ValueError):
        return math.nan
    return value


def ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    result = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            result[order[k]] = (i + j) / 2.0 + 1
        i = j + 1
    return result


def spearman(x, y):
    pairs = [(a, b) for a, b in zip(x, y) if not math.isnan(a) and not math.isnan(b)]
    if len(pairs) < 3:
        return math.nan
    rx = ranks([p[0] for p in pairs])
    ry = ranks([p[1] for p in pairs])
    mx = sum(rx) / len(rx)
    my = sum(ry) / len(ry)
    sxy = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    sxx = sum((a - mx) ** 2 for a in rx)
    syy = sum((b - my) ** 2 for b in ry)
    if sxx == 0 or syy == 0:
        return math.nan
    return sxy / math.sqrt(sxx * syy)


def run(command, **kwargs):
    return subprocess.run(command, check=False, capture_output=True, text=True, **kwargs).stdout


def praat_measures(folder):
    script = os.path.join(ROOT, "tests", "praat", "voice-measures.praat")
    rows = {}
    for line in run(["praat", "--run", script, folder]).splitlines():
        cells = line.split("\t")
        if len(cells) == 7:
            rows[cells[0]] = {name: number(v) for name, v in zip(MEASURES, cells[1:])}
    return rows


def our_values(build, folder):
    analyzer = os.path.join(build, "tiravel4-analyze")
    text = run([analyzer, "--measures", "--csv", "--jobs", "2", folder])
    rows = {}
    for row in csv.DictReader(io.StringIO(text)):
        name = os.path.basename(row["file"])
        values = {m: number(row["measures." + m]) for m in MEASURES}
        values.update({i: number(row["indicators." + i]) for i in INDICATORS})
        values["selectionMeanF0"] = number(row["selectionMeanF0"])
        rows[name] = values
    return rows


def axis_files(manifest, group, axis):
    """The files of a group along one defect axis, from no defect upwards,
    with the size of the defect (for noise: the signal-to-noise ratio, taken
    as 99 dB without noise, so that the defect grows as the ratio falls)."""
    out = []
    for row in manifest:
        if row["group"] != group or float(row["f0Hz"]) != dict(GROUPS)[group]:
            continue
        jitter, shimmer, snr = float(row["jitterPercent"]), float(row["shimmerPercent"]), float(row["snrDb"])
        if axis == "jitter" and shimmer == 0 and snr >= 99:
            out.append((jitter, row["name"]))
        elif axis == "shimmer" and jitter == 0 and snr >= 99:
            out.append((shimmer, row["name"]))
        elif axis == "noise" and jitter == 0 and shimmer == 0:
            out.append((snr, row["name"]))
    reverse = axis == "noise"
    return sorted(out, reverse=reverse)


AXES = [("jitter", "jitter (%)", "%"), ("shimmer", "shimmer (%)", "%"), ("noise", "signal-to-noise ratio (dB)", " dB")]


def defect_size(axis, value):
    return -value if axis == "noise" else value


def crossing(axis, points, name):
    """The first defect level, from none upwards, at which the value is on
    the pathological side of its limit."""
    if name not in LIMITS:
        return "—"
    limit, side = LIMITS[name]
    for level, value in points:
        if math.isnan(value):
            continue
        if (side == "above" and value > limit) or (side == "below" and value < limit):
            if (axis == "noise" and level >= 99) or (axis != "noise" and level == 0):
                return "already without defect"
            return ("%g" % level) + (" dB" if axis == "noise" else " %")
    return "never"


def fmt(value, digits=2):
    return "—" if value is None or (isinstance(value, float) and math.isnan(value)) else f"{value:.{digits}f}"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "validity.md")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([os.path.join(build, "tiravel4-voice-sweep"), folder], check=True)
        with open(os.path.join(folder, "sweep.csv")) as f:
            manifest = list(csv.DictReader(f))
        ours = our_values(build, folder)
        praat = praat_measures(folder)
    if len(praat) != len(manifest) or len(ours) != len(manifest):
        sys.exit("validity.py: Praat or the analyser did not measure every file")
    page = render(manifest, ours, praat)
    with open(output, "w") as f:
        f.write(page)


def render(manifest, ours, praat):
    lines = []
    add = lines.append
    add("# Validity of the voice measures and indicators")
    add("")
    add("*Generated by `scripts/validity.py` from the validation sweep; do not edit by hand.*")
    add("")
    add("The sweep is a set of synthetic sustained vowels of known defects, made by the program's own voice")
    add("synthesizer (`tiravel4-voice-sweep`): a man (110 Hz), a woman (210 Hz) and a child (320 Hz), each")
    add("without defect and then with one defect at a time — jitter (random period-to-period F0 deviation,")
    add("standard deviation 0.5–5 %), shimmer (random period-to-period amplitude deviation, 1–15 %) or white")
    add("noise (signal-to-noise ratio 40 down to 6 dB) — plus the ends of the F0 range (80 and 560 Hz) and three")
    add("files without a voice. Every voice lasts 1.2 s at 22050 Hz with harmonics up to 5000 Hz falling as")
    add("1/h. Our values come from `tiravel4-analyze --measures --csv --jobs 2`, Praat's from its command")
    add("line with the settings of `tests/praat/voice-measures.praat` (Praat's standard settings).")
    add("")
    add("## Rank correlation with the defect")
    add("")
    add("Spearman's ρ between each value and the size of the defect along each axis (from no defect to the")
    add("largest; for noise, the defect grows as the signal-to-noise ratio falls). ρ near +1: the value rises")
    add("steadily with the defect; near −1: it falls steadily; near 0: it does not follow it. Praat's ρ is")
    add("in brackets.")
    add("")
    names = MEASURES[1:] + INDICATORS
    header = "| group | defect | " + " | ".join(f"`{n}`" for n in names) + " |"
    add(header)
    add("|" + "---|" * (len(names) + 2))
    crossings = []
    for group, _ in GROUPS:
        for axis, label, _unit in AXES:
            files = axis_files(manifest, group, axis)
            sizes = [defect_size(axis, level) for level, _ in files]
            cells = []
            for name in names:
                rho = spearman(sizes, [ours[f][name] for _, f in files])
                cell = fmt(rho)
                if name in MEASURES:
                    cell += " (" + fmt(spearman(sizes, [praat[f][name] for _, f in files])) + ")"
                cells.append(cell)
            add(f"| {group} | {axis} | " + " | ".join(cells) + " |")
            crossings.append((group, axis, files))
    add("")
    add("## Where each value passes its normal limit")
    add("")
    add("The smallest defect at which the value is on the pathological side of its limit: the five")
    add("indicators above 1 (the program's limit); `jitterLocal` above 1.04 %, `shimmerLocal` above 3.81 %,")
    add("`shimmerLocalDb` above 0.35 dB and `hnr` below 20 dB (conventional reference values for sustained")
    add("vowels). “already without defect”: the value is past its limit on the voice without any defect;")
    add("“never”: not even at the largest defect. `meanF0` and `cpps` have no single limit that fits every")
    add("speaker and recording set-up, so none is used.")
    add("")
    names = ["jitterLocal", "shimmerLocal", "shimmerLocalDb", "hnr"] + INDICATORS
    add("| group | defect | " + " | ".join(f"`{n}`" for n in names) + " |")
    add("|" + "---|" * (len(names) + 2))
    for group, axis, files in crossings:
        cells = []
        for name in names:
            cell = crossing(axis, [(level, ours[f][name]) for level, f in files], name)
            if name in MEASURES:
                cell += " (Praat: " + crossing(axis, [(level, praat[f][name]) for level, f in files], name) + ")"
            cells.append(cell)
        add(f"| {group} | {axis} | " + " | ".join(cells) + " |")
    add("")
    add("## F0 under noise")
    add("")
    add("The relative error of the F0 against the synthesized F0 as noise grows: the evaluation screen's")
    add("F0 (`selectionMeanF0`, from the spectrum peaks), the measures' `meanF0` and Praat's mean F0.")
    add("")
    add("| group | SNR (dB) | `selectionMeanF0` error | `meanF0` error | Praat error |")
    add("|---|---|---|---|---|")
    for group, f0 in GROUPS:
        for level, f in axis_files(manifest, group, "noise"):
            def err(v):
                return "—" if math.isnan(v) else f"{100 * (v / f0 - 1):+.1f} %"
            add(f"| {group} | {'none' if level >= 99 else '%g' % level} | {err(ours[f]['selectionMeanF0'])} | "
                f"{err(ours[f]['meanF0'])} | {err(praat[f]['meanF0'])} |")
    add("")
    add(clinicians(manifest, ours))
    add("")
    add("## Every file: our measures and Praat's")
    add("")
    add("Each cell: ours / Praat's; “—” where a tool gives no value. The agreement test")
    add("(`ctest -L integration`) requires, on the samples the analyser reads, `meanF0` within 0.5 %, jitter")
    add("within 0.1 point or 10 %, shimmer within 0.3 point or 10 %, `hnr` and `cpps` within 1 dB (2 dB for")
    add("the CPPS of a noise-free voice below 100 Hz; above 60 dB a harmonicity only measures the rounding of")
    add("a noise-free 16-bit voice, and both tools need only find it that high).")
    add("")
    add("| file | " + " | ".join(f"`{m}` ({UNITS[m]})" for m in MEASURES) + " |")
    add("|---|" + "---|" * len(MEASURES))
    for row in manifest:
        f = row["name"]
        add(f"| {f} | " + " | ".join(f"{fmt(ours[f][m])} / {fmt(praat[f][m])}" for m in MEASURES) + " |")
    add("")
    return "\n".join(lines)


INDICATOR_PURPOSE = {
    "attackAlteration": "the onset",
    "pitchInstability": "F0 instability",
    "amplitudeInstability": "amplitude instability",
    "noiseSignalRatio": "noise",
    "harmonicPoverty": "poverty of harmonics",
}
AXIS_WORDS = {"jitter": "jitter", "shimmer": "shimmer", "noise": "noise"}


def clinicians(manifest, ours):
    """The paragraph for clinicians, its facts read from the sweep."""
    responds = {}
    for name in INDICATORS:
        axes = []
        for axis, _, _ in AXES:
            levels = []
            for group, _ in GROUPS:
                c = crossing(axis, [(lv, ours[f][name]) for lv, f in axis_files(manifest, group, axis)], name)
                if c not in ("never", "—"):
                    levels.append(c)
            if levels:
                axes.append(f"{AXIS_WORDS[axis]} (from {min(levels, key=lambda t: float(t.split()[0]) if t[0].isdigit() else -1)} in some voices)" if axis != "noise" else "noise")
        responds[name] = axes
    clean = [r["name"] for r in manifest if r["group"] != "none" and float(r["jitterPercent"]) == 0
             and float(r["shimmerPercent"]) == 0 and float(r["snrDb"]) >= 99]
    passing_clean = {n: sum(1 for f in clean if ours[f][n] > 1) for n in INDICATORS}
    worst_f0 = 0.0
    for group, f0 in GROUPS:
        for _, f in axis_files(manifest, group, "noise"):
            v = ours[f]["selectionMeanF0"]
            if not math.isnan(v):
                worst_f0 = max(worst_f0, abs(v / f0 - 1) * 100)

    sentences = []
    for name in INDICATORS:
        axes = responds[name]
        purpose = INDICATOR_PURPOSE[name]
        if not axes:
            sentences.append(f"`{name}` ({purpose}) passes 1 on none of the defects of the sweep.")
        else:
            sentences.append(f"`{name}` ({purpose}) passes 1 with " + ", with ".join(axes) + ".")
    cross = [n for n in INDICATORS if any(a.startswith("jitter") for a in responds[n]) and n != "pitchInstability"]
    clean_note = "; ".join(f"`{n}` is above 1 on {k} of the {len(clean)}" for n, k in passing_clean.items() if k)
    text = ["## For clinicians: what the five indicators do and do not separate", ""]
    text.append("The five indicators are the program's own clinical method, and they stay exactly as they are. "
                "On voices whose only defect is known, the tables above show what each of them responds to. "
                + " ".join(sentences))
    text.append("")
    if cross:
        text.append("So an indicator above 1 says that the voice is disordered, not which defect it has: "
                    + ", ".join(f"`{n}`" for n in cross)
                    + " also pass their limit on voices whose only defect is jitter.")
    text.append(("On the voices without any defect, " + clean_note + ". ")
                if clean_note else "No indicator is above 1 on the voices without any defect of this sweep. ")
    text.append(f"The evaluation screen's F0 stays within {worst_f0:.1f} % of the true F0 down to 6 dB of "
                "signal-to-noise ratio on these voices. ")
    text.append("When you need to say *which* defect a voice has — more period irregularity, more amplitude "
                "irregularity, more noise — or to compare your results with the literature and other tools, use "
                "the standard measures (the readouts beside the gauges in expert mode, and `tiravel4-analyze "
                "--measures` for whole folders): local jitter follows the period irregularity, local shimmer the amplitude "
                "irregularity, the harmonics-to-noise ratio and the CPPS the noise (and, less, the other "
                "defects), each with the definitions and units of the field and in agreement with Praat. "
                "These are synthetic voices: they show what the numbers respond to, not the clinical norms of "
                "real patients, which remain those of the literature and of your own recordings.")
    heading, paragraph = "\n".join(text[:2]), " ".join(t.strip() for t in text[2:] if t)
    return heading + "\n" + paragraph


if __name__ == "__main__":
    main()
