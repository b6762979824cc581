#!/usr/bin/env python3
"""Decodes every sound of content/art/sounds.json as the game plays it: none peaks above -1 dBFS,
and the music tracks are equally loud (their RMS levels within 1 dB of each other).
Usage: sound-levels.py SOURCE_DIR"""
import json
import os
import sys

MUSIC_SPREAD = 1.0


def main():
    source = sys.argv[1]
    # Measured as the art pipeline measures what it makes, against its limit; nothing is written
    # into the sources.
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.join(source, "content", "art"))
    from build import PEAK_LIMIT, levels
    with open(os.path.join(source, "content", "art", "sounds.json"), encoding="utf-8") as f:
        sounds = json.load(f)["sounds"]
    faults = []
    music = {}
    for sound in sounds:
        name = f"{sound['file']} ({sound.get('title', sound['kind'])})"
        peak, rms = levels(os.path.join(source, "content", "assets", sound["file"]), "ogg")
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
