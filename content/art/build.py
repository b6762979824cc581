#!/usr/bin/env python3
"""Renders the art sources into content/assets: pictures from pictures.json, sounds from sounds.json.

Run through scripts/art, which installs the renderers first. Every output is rebuilt from its
recipe; the same sources give the same bytes.

Pictures: each entry names an SVG under svg/ and the pixel size of the output. "{{...}}" in the SVG
is filled from the entry's "vars" plus w and h (the output size); simple arithmetic is allowed, so
"{{w-8}}" is the width less 8. The SVG is written to a scratch folder beside a copy of emoji/, so
"emoji/NAME.svg" in a source finds the emoji (the renderer reads no file above the SVG's folder).
An <image> of an emoji is drawn as vectors in its place (the renderer would draw a referenced SVG at
its own 36-pixel size and scale that picture up). Names ending in ".jpg" are encoded as JPEG.

Sounds: each entry is music, an effect or a voice, synthesised with sox (voices may be spoken by
espeak-ng), and encoded as Ogg Vorbis under its exact asset name.
"""

import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ART = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(ART))
ASSETS = os.path.join(ROOT, "content", "assets")
RATE = 44100
JPEG_QUALITY = "88"
MUSIC_QUALITY = "0"  # oggenc -q: about 64 kbit/s stereo
EFFECT_QUALITY = "3"
SERIAL = "20260101"  # a fixed Ogg stream serial keeps the files identical from run to run
PEAK_LIMIT = -1.0  # dBFS: no sound, as decoded, peaks above this
PEAK_BEFORE_ENCODING = -2.0  # dBFS: the room the codec's ripples need to stay within the limit
MUSIC_RMS = -18.0  # dBFS: every music track is this loud, so that none stands out from the others


def run(args, **kwargs):
    subprocess.run(args, check=True, **kwargs)


def fill_template(text, values, where):
    def replace(match):
        expression = match.group(1).strip()
        if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", expression):
            if expression not in values:
                sys.exit(f"art: {where}: no value for {{{{{expression}}}}}")
            return str(values[expression])
        if not re.fullmatch(r"[A-Za-z0-9_+\-*/(). ]+", expression):
            sys.exit(f"art: {where}: cannot read {{{{{expression}}}}}")
        result = eval(expression, {"__builtins__": {}}, dict(values))  # arithmetic on numbers only
        return f"{result:g}" if isinstance(result, float) else str(result)

    return re.sub(r"\{\{(.*?)\}\}", replace, text)


# Pictures

EMOJI_IMAGE = re.compile(r'<image\s+([^>]*?)href="emoji/([0-9a-f-]+)\.svg"([^>]*?)/>', re.S)
ATTRIBUTE = re.compile(r'([A-Za-z_:][\w:.-]*)="([^"]*)"')
OUTER_SVG = re.compile(r'^\s*(?:<\?xml[^>]*\?>\s*)?<svg\b([^>]*)>(.*)</svg>\s*$', re.S)


def inline_emoji(svg, emoji_folder):
    """Replaces every <image> of an emoji with the emoji's own drawing, nested at the image's box."""
    def replace(match):
        attributes = dict(ATTRIBUTE.findall(match.group(1) + " " + match.group(3)))
        with open(os.path.join(emoji_folder, match.group(2) + ".svg"), encoding="utf-8") as f:
            emoji = OUTER_SVG.match(f.read())
        if not emoji:
            sys.exit(f"art: emoji/{match.group(2)}.svg is not one <svg> element")
        view_box = dict(ATTRIBUTE.findall(emoji.group(1))).get("viewBox", "0 0 36 36")
        box = " ".join(f'{key}="{attributes[key]}"' for key in ("x", "y", "width", "height") if key in attributes)
        # What applies to the image as a whole goes on a group around it; a nested <svg> takes no transform.
        group = " ".join(f'{key}="{value}"' for key, value in attributes.items()
                         if key not in ("x", "y", "width", "height"))
        return (f'<g {group}><svg {box} viewBox="{view_box}" preserveAspectRatio="xMidYMid meet">'
                f'{emoji.group(2)}</svg></g>')

    return EMOJI_IMAGE.sub(replace, svg)


def render_pictures(only, scratch):
    with open(os.path.join(ART, "pictures.json"), encoding="utf-8") as f:
        recipe = json.load(f)
    shutil.copytree(os.path.join(ART, "emoji"), os.path.join(scratch, "emoji"))
    count = 0
    for entry in recipe["pictures"]:
        out = entry["out"]
        if only and not any(word in out for word in only):
            continue
        width, height = entry["size"]
        source = os.path.join(ART, "svg", entry["svg"])
        with open(source, encoding="utf-8") as f:
            template = f.read()
        values = {"w": width, "h": height}
        values.update(entry.get("vars", {}))
        svg = os.path.join(scratch, "picture.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(inline_emoji(fill_template(template, values, entry["svg"] + " for " + out),
                                 os.path.join(ART, "emoji")))
        target = os.path.join(ASSETS, out)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        png = os.path.join(scratch, "picture.png")
        run(["rsvg-convert", "--width", str(width), "--height", str(height), "--output", png, svg])
        if out.endswith(".jpg"):
            run([imagemagick(), png, "-background", "white", "-flatten", "-strip",
                 "-sampling-factor", "4:2:0", "-quality", JPEG_QUALITY, target])
        else:
            shutil.copyfile(png, target)
        count += 1
    print(f"art: {count} pictures")


def imagemagick():
    # The Debian name: a stand-in "convert" may come first on the path.
    for name in ("convert-im6.q16", "magick"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("art: ImageMagick is missing")


# Sounds

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def frequency(note):
    if re.fullmatch(r"\d+(\.\d+)?", note):
        return float(note)
    match = re.fullmatch(r"([A-G])([#b]?)(-?\d)", note)
    if not match:
        sys.exit(f"art: cannot read the note {note}")
    semitone = NOTE_NAMES[match.group(1)] + {"#": 1, "b": -1, "": 0}[match.group(2)]
    midi = 12 * (int(match.group(3)) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


def parse_line(text):
    """"E5:1 G5:.5 C4+E4+G4:4 -:1" -> [(["E5"], 1), (["G5"], .5), (["C4", "E4", "G4"], 4), ([], 1)]."""
    steps = []
    for token in text.split():
        notes, beats = token.rsplit(":", 1)
        steps.append(([] if notes == "-" else notes.split("+"), float(beats)))
    return steps


def synth_part(part, beat, total_beats, scratch, name):
    """One instrument line, repeated to the loop's length. A noise part's notes are hits ("x")."""
    steps = parse_line(part["notes"])
    line_beats = sum(beats for _, beats in steps)
    if total_beats % line_beats:
        sys.exit(f"art: {name}: a line of {line_beats:g} beats does not fill {total_beats:g}")
    pieces = []
    for index, (notes, beats) in enumerate(steps):
        duration = beats * beat
        piece = os.path.join(scratch, f"{name}_{index}.wav")
        if not notes:
            run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", piece, "trim", "0", f"{duration:.6f}"])
        else:
            wave = part["wave"]
            tones = [wave] if wave.endswith("noise") else [t for note in notes for t in (wave, f"{frequency(note):.4f}")]
            sound = min(duration, part.get("hold", duration) * beat)
            attack = min(part.get("attack", 0.01), sound * 0.3)
            release = min(part.get("release", 0.6) * sound, (sound - attack) * 0.95)
            # The volume comes before the filters: a full-scale wave would overshoot them and clip.
            run(["sox", "-R", "-r", str(RATE), "-c", str(len(tones) // 2 or 1), "-n", "-c", "1", piece,
                 "synth", f"{sound:.6f}", *tones, "remix", "-", "vol", f"{part.get('volume', 0.5):.4f}",
                 *part.get("effects", []),
                 "fade", "q", f"{attack:.4f}", f"{sound:.6f}", f"{release:.4f}",
                 "pad", "0", f"{duration - sound:.6f}"])
        pieces.append(piece)
    line = os.path.join(scratch, f"{name}.wav")
    run(["sox", "-R", *pieces, line, "repeat", str(int(total_beats // line_beats) - 1)])
    for piece in pieces:
        os.remove(piece)
    return line


def make_music(sound, scratch, target):
    beat = 60.0 / sound["tempo"]
    total_beats = sound["bars"] * sound.get("beatsPerBar", 4)
    lines = []
    for index, part in enumerate(sound["parts"]):
        line = synth_part(part, beat, total_beats, scratch, f"part{index}")
        pan = part.get("pan", 0.0)
        stereo = os.path.join(scratch, f"part{index}_s.wav")
        left, right = (1 - max(pan, 0)), (1 + min(pan, 0))
        run(["sox", "-R", line, "-c", "2", stereo, "remix", f"1v{left:.3f}", f"1v{right:.3f}"])
        lines.append(stereo)
    mixed = os.path.join(scratch, "mixed.wav")
    run(["sox", "-R", "-m", *lines, mixed] if len(lines) > 1 else ["sox", "-R", lines[0], mixed])
    # Played twice through the reverb and cut to the second pass: the tail of the end rings into
    # the start, so the loop joins without a gap.
    wet = os.path.join(scratch, "wet.wav")
    total = total_beats * beat
    run(["sox", "-R", mixed, mixed, wet, "gain", "-h", "reverb", str(sound.get("reverb", 30)), "trim",
         f"{total:.6f}", f"{total:.6f}"])
    # Every track at the same loudness, unless that would take its peak above the limit.
    peak, rms = levels(wet)
    level = os.path.join(scratch, "level.wav")
    run(["sox", "-R", wet, level, "gain", f"{min(MUSIC_RMS - rms, PEAK_BEFORE_ENCODING - peak):.2f}"])
    encode(level, target, MUSIC_QUALITY)


def make_effect(sound, scratch, target):
    wav = os.path.join(scratch, "effect.wav")
    steps = []
    for index, step in enumerate(sound["steps"]):
        piece = os.path.join(scratch, f"effect_{index}.wav")
        tones = []
        for tone in step["tones"]:
            wave, _, pitch = tone.partition(" ")
            tones.append(wave)
            if pitch:
                tones.append("-".join(f"{frequency(p):.4f}" for p in pitch.split("-")))
        duration = step["length"]
        voices = sum(1 for tone in step["tones"])
        run(["sox", "-R", "-r", str(RATE), "-c", str(voices), "-n", "-c", "1", piece, "synth", f"{duration}", *tones,
             "remix", "-", "fade", "q", f"{step.get('attack', 0.005)}", f"{duration}", f"{step.get('release', duration * 0.7):.4f}",
             "vol", str(step.get("volume", 0.6))])
        steps.append(piece)
    run(["sox", "-R", *steps, wav] if len(steps) > 1 else ["sox", "-R", steps[0], wav])
    finish(sound, wav, scratch, target)


def make_voice(sound, scratch, target):
    spoken = os.path.join(scratch, "spoken.wav")
    run(["espeak-ng", "-v", sound.get("voice", "ja"), "-s", str(sound.get("speed", 150)),
         "-p", str(sound.get("pitch", 70)), "-w", spoken, sound["say"]])
    wav = os.path.join(scratch, "voice.wav")
    run(["sox", "-R", spoken, "-r", str(RATE), "-c", "1", wav, "gain", "-h", "highpass", "120", "treble", "+3"])
    finish(sound, wav, scratch, target)


def finish(sound, wav, scratch, target):
    final = os.path.join(scratch, "final.wav")
    run(["sox", "-R", wav, final, "gain", "-4", "reverb", str(sound.get("reverb", 15)), "silence", "1", "0.001", "0.2%",
         "reverse", "silence", "1", "0.01", "0.1%", "reverse",
         "gain", "-n", str(min(sound.get("gain", -2), PEAK_BEFORE_ENCODING))])
    encode(final, target, EFFECT_QUALITY)


def levels(audio, kind=None):
    """The peak and the RMS level of a sound in dBFS, over all its channels."""
    result = subprocess.run(["sox", *(["-t", kind] if kind else []), audio, "-n", "stats"],
                            check=True, capture_output=True, text=True)
    found = {}
    for line in result.stderr.splitlines():
        for key in ("Pk lev dB", "RMS lev dB"):
            if line.startswith(key):
                found[key] = float(line.split()[len(key.split())])
    return found["Pk lev dB"], found["RMS lev dB"]


def encode(wav, target, quality):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    pcm = wav + ".pcm.wav"
    run(["sox", "-R", wav, "-b", "16", pcm])
    run(["oggenc", "--quiet", "--serial", SERIAL, "-q", quality, "-o", target, pcm])
    # The codec's ripples add to the peak; what is played must still stay below the limit.
    peak, _ = levels(target, "ogg")
    if peak > PEAK_LIMIT:
        sys.exit(f"art: {os.path.basename(target)} peaks at {peak:.2f} dBFS, above {PEAK_LIMIT} dBFS")


def render_sounds(only, scratch):
    with open(os.path.join(ART, "sounds.json"), encoding="utf-8") as f:
        recipe = json.load(f)
    makers = {"music": make_music, "effect": make_effect, "voice": make_voice}
    count = 0
    for sound in recipe["sounds"]:
        if only and not any(word in sound["file"] or word in sound.get("title", "") for word in only):
            continue
        folder = os.path.join(scratch, "sound")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        makers[sound["kind"]](sound, folder, os.path.join(ASSETS, sound["file"]))
        count += 1
    print(f"art: {count} sounds")


# The licence page

def write_licence_page():
    """The page the settings popup's licence link opens: LICENSES.md and the full licence texts."""
    parts = [("Licences", os.path.join(ASSETS, "LICENSES.md")),
             ("CC BY 4.0 (Twemoji graphics)", os.path.join(ART, "emoji", "LICENSE-GRAPHICS")),
             ("MIT (@twemoji/svg)", os.path.join(ART, "emoji", "LICENSE-PACKAGE"))]
    body = []
    for title, path in parts:
        with open(path, encoding="utf-8") as f:
            body.append(f"<h2>{html.escape(title)}</h2>\n<pre>{html.escape(f.read())}</pre>")
    page = ("<!DOCTYPE html>\n<html lang=\"ja\">\n<head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width\"><title>Licences</title>"
            "<style>body{font-family:sans-serif;margin:1em;color:#4a3b36;background:#fff9f0}"
            "pre{white-space:pre-wrap}</style></head>\n<body>\n" + "\n".join(body) + "\n</body>\n</html>\n")
    target = os.path.join(ROOT, "content", "web", "license", "index.html")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(page)


def used_emoji():
    """Every emoji a source names: "emoji/NAME.svg" in an SVG, or a value that fills "emoji/{{var}}.svg"."""
    with open(os.path.join(ART, "pictures.json"), encoding="utf-8") as f:
        recipe = json.load(f)
    names = set()
    for entry in recipe["pictures"]:
        with open(os.path.join(ART, "svg", entry["svg"]), encoding="utf-8") as f:
            template = f.read()
        names.update(re.findall(r"emoji/([0-9a-f-]+)\.svg", template))
        for variable in re.findall(r"emoji/\{\{(\w+)\}\}\.svg", template):
            names.add(entry["vars"][variable])
    return names


def copy_emoji(package):
    """Takes the emoji the sources use from an unpacked emoji package and drops the others."""
    folder = os.path.join(ART, "emoji")
    names = used_emoji()
    missing = sorted(name for name in names if not os.path.isfile(os.path.join(package, name + ".svg")))
    if missing:
        sys.exit("art: the emoji package has no " + ", ".join(missing))
    for name in os.listdir(folder):
        if name.endswith(".svg") and name[:-4] not in names:
            os.remove(os.path.join(folder, name))
    for name in sorted(names):
        shutil.copyfile(os.path.join(package, name + ".svg"), os.path.join(folder, name + ".svg"))
    print(f"art: {len(names)} emoji")


def main():
    parser = argparse.ArgumentParser(description="Renders content/art into content/assets.")
    parser.add_argument("what", nargs="?", choices=["all", "pictures", "sounds", "emoji"], default="all")
    parser.add_argument("only", nargs="*",
                        help="only outputs whose names contain one of these words; for emoji, the package folder")
    args = parser.parse_args()
    if args.what == "emoji":
        copy_emoji(args.only[0])
        return
    write_licence_page()
    with tempfile.TemporaryDirectory(prefix="sparvo-art-") as scratch:
        if args.what in ("all", "pictures"):
            render_pictures(args.only, scratch)
        if args.what in ("all", "sounds"):
            render_sounds(args.only, scratch)


if __name__ == "__main__":
    main()
