#!/usr/bin/env python3
"""Proposes level words and pictures from CLDR's Russian emoji keywords (ru.xml).

  candidates.py                 words of 3-8 letters named by at least --min emoji with a
                                Twemoji picture, most pictures first; words already in
                                tools/pack/levels.txt are left out (--all keeps them)
  candidates.py --word ЁЛКА     every picture whose keywords or name mention the word's stem,
                                to choose four for a level
  candidates.py --pictures      each picture with its keywords (a dictionary to browse)

The list only proposes: a person curates tools/pack/levels.txt, keeping everyday nouns that
get four good, different pictures.
"""

import argparse
import re
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import packlib  # noqa: E402


def pictures_by_word(notes, files):
    words = {}
    for key, (emoji, keywords, _name) in notes.items():
        if key not in files or packlib.has_skin_tone(key):
            continue
        for kw in keywords:
            if packlib.is_word(kw):
                words.setdefault(kw.upper(), []).append(emoji)
    return words


def stem(word):
    w = word.lower().replace("ё", "е")
    return w if len(w) <= 4 else w[: len(w) - 1 if len(w) <= 6 else len(w) - 2]


def main():
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet when piped into head or less
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--min", type=int, default=2, help="fewest pictures a word needs")
    parser.add_argument("--all", action="store_true", help="keep words already curated")
    parser.add_argument("--word", help="show the pictures that go with this word")
    parser.add_argument("--pictures", action="store_true", help="list every picture")
    parser.add_argument("--cldr", default=packlib.CLDR_DIR)
    args = parser.parse_args()

    notes = packlib.annotations(args.cldr)
    files = packlib.twemoji_files()

    if args.pictures:
        for key in sorted(notes):
            emoji, keywords, name = notes[key]
            if key in files and not packlib.has_skin_tone(key):
                print("%s %s  %s | %s" % (emoji, files[key], name, " | ".join(keywords)))
        return 0

    if args.word:
        s = stem(args.word)
        for key in sorted(notes):
            emoji, keywords, name = notes[key]
            if key not in files or packlib.has_skin_tone(key):
                continue
            text = " ".join([name] + keywords).lower().replace("ё", "е")
            if any(w.startswith(s) for w in re.findall(r"\w+", text)):
                print("%s %s  %s | %s" % (emoji, files[key], name, " | ".join(keywords)))
        return 0

    taken = set()
    if not args.all:
        try:
            taken = {level[2] for level in packlib.read_curated()}
        except FileNotFoundError:
            pass
    words = pictures_by_word(notes, files)
    rows = [(w, e) for w, e in words.items() if len(e) >= args.min and w not in taken]
    rows.sort(key=lambda r: (-len(r[1]), len(r[0]), r[0]))
    for word, emoji in rows:
        print("%-8s %3d  %s" % (word, len(emoji), " ".join(emoji[:12])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
