#!/usr/bin/env python3
"""Writes the level pack from the curated list tools/pack/levels.txt.

  build.py            checks the list, writes data/levels.json (num 1..N in list order) and
                      replaces the "_LevelsImages/" sprites of data/resources.json; every other
                      entry of the manifest stays as it is
  build.py --check    only checks, and fails when the two files differ from what it would write
  build.py --marks    prints the hard (!) and very hard (!!) level numbers

Each picture is an emoji (or its Twemoji file name without .svg) with an SVG in
node_modules/@twemoji/svg; a level needs four different ones.
"""

import argparse
import collections
import json
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import packlib  # noqa: E402

LEVELS = os.path.join(packlib.ROOT, "data", "levels.json")
MANIFEST = os.path.join(packlib.ROOT, "data", "resources.json")
PREFIX = "_LevelsImages/"


def resolve(token, files):
    if all(c in "0123456789abcdef-" for c in token):
        key = "-".join(p for p in token.split("-") if p != "fe0f")
    else:
        key = packlib.key_of(token)
    return files.get(key)


def load(path):
    files = packlib.twemoji_files()
    levels, problems = [], []
    seen = {}
    for line, mark, word, pictures in packlib.read_curated(path):
        where = "%s:%d (%s)" % (os.path.relpath(path, packlib.ROOT), line, word)
        if mark not in ("", "!", "!!"):
            problems.append("%s: unknown mark %r" % (where, mark))
        if not packlib.is_word(word) or word != word.upper():
            problems.append("%s: a word needs 3 to 8 upper-case letters А-Я, Ё" % where)
        if word in seen:
            problems.append("%s: the word is already on line %d" % (where, seen[word]))
        seen.setdefault(word, line)
        if len(pictures) != 4:
            problems.append("%s: %d pictures, not 4" % (where, len(pictures)))
        names = []
        for token in pictures:
            name = resolve(token, files)
            if name is None:
                problems.append("%s: no Twemoji picture for %r" % (where, token))
            names.append(name)
        twice = [n for n, c in collections.Counter(n for n in names if n).items() if c > 1]
        for name in twice:
            problems.append("%s: picture %s used twice" % (where, name))
        levels.append((mark, word, names))
    return levels, problems


def pack_json(levels):
    items = [{"num": i, "word": word} for i, (_, word, _) in enumerate(levels, 1)]
    return {"NumOfItems": items}


def manifest_json(levels):
    with open(MANIFEST, encoding="utf-8") as f:
        manifest = json.load(f)
    sprites = manifest["sprites"]
    ours = collections.OrderedDict()
    for _, word, names in levels:
        for n, name in enumerate(names, 1):
            ours["%s%s_%d" % (PREFIX, word, n)] = "%s/%s" % (packlib.TWEMOJI_REL, name)
    result = collections.OrderedDict()
    placed = False
    for key, value in sprites.items():
        if key.startswith(PREFIX):
            if not placed:
                result.update(ours)
                placed = True
            continue
        result[key] = value
    if not placed:
        result.update(ours)
    manifest["sprites"] = result
    return manifest


def dumps(document):
    return json.dumps(document, ensure_ascii=False, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--marks", action="store_true")
    parser.add_argument("--list", default=packlib.CURATED)
    args = parser.parse_args()

    levels, problems = load(args.list)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print("%d problem(s)" % len(problems), file=sys.stderr)
        return 2

    hard = [i for i, (m, _, _) in enumerate(levels, 1) if m == "!"]
    very = [i for i, (m, _, _) in enumerate(levels, 1) if m == "!!"]
    if args.marks:
        print("hard (%d): %s" % (len(hard), ", ".join(map(str, hard))))
        print("very hard (%d): %s" % (len(very), ", ".join(map(str, very))))
        return 0

    outputs = {LEVELS: dumps(pack_json(levels)), MANIFEST: dumps(manifest_json(levels))}
    stale = []
    for path, text in outputs.items():
        with open(path, encoding="utf-8") as f:
            current = f.read()
        if current != text:
            stale.append(path)
            if not args.check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if args.check and stale:
        print("out of date: %s (run tools/pack/build.py)" % ", ".join(
            os.path.relpath(p, packlib.ROOT) for p in stale), file=sys.stderr)
        return 1
    print("%d levels, %d hard, %d very hard%s" % (
        len(levels), len(hard), len(very),
        "" if args.check else "; wrote " + (", ".join(
            os.path.relpath(p, packlib.ROOT) for p in stale) or "nothing new")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
