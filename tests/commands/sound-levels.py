#!/usr/bin/env python3
"""Decodes every sound of content/art/sounds.json as the game plays it: none peaks above -1 dBFS,
and the music tracks are equally loud (their RMS levels within 1 dB of each other).
Usage: sound-levels.py SOURCE_DIR"""
import json
import os
import subprocess
import sys

PEAK_LIMIT = -1.0
MUSIC_SPREAD = 1.0


def levels(path):
    stats = subprocess.run(["sox", "-t", "ogg", path, "-n", "stats"], capture_output=True, text=True)
    if stats.returncode != 0:
        sys.exit(f"sound-levels: cannot decode {path}: {stats.stderr.strip()}")
    found = {}
    for line in stats.stderr.splitlines():
        for key in ("Pk lev dB", "RMS lev dB"):
            if line.startswith(key):
                found[key] = float(line.split()[len(key.split())])
    return found["Pk lev dB"], found["RMS lev dB"]


def main():
    source = sys.argv[1]
    with open(os.path.join(source, "content", "art", "sounds.json"), encoding="utf-8") as f:
        sounds = json.load(f)["sounds"]
    faults = []
    music = {}
    for sound in sounds:
        name = f"{sound['file']} ({sound.get('title', sound['kind'])})"
        peak, rms = levels(os.path.join(source, "content", "assets", sound["file"]))
        if peak > PEAK_LIMIT:
            faults.append(f"{name} peaks at {peak:.2f} dBFS")
        if sound["kind"] == "music":
            music[name] = rms
    if music and max(music.values()) - min(music.values()) > MUSIC_SPREAD:
        faults.append("the music is not equally loud: " +
                      ", ".join(f"{name} {rms:.1f} dBFS RMS" for name, rms in music.items()))
    for fault in faults:
        print(f"sound-levels: {fault}", file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"sound-levels: {len(sounds)} sounds peak at most {PEAK_LIMIT} dBFS; "
          f"{len(music)} music tracks within {MUSIC_SPREAD} dB")


if __name__ == "__main__":
    main()
