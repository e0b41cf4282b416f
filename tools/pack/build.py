#!/usr/bin/env python3
"""Writes the level pack from the curated list tools/pack/levels.txt.

  build.py            checks the list, writes data/levels.json (num 1..N in list order) and
                      replaces the "_LevelsImages/" sprites of data/resources.json; every other
                      entry of the manifest stays as it is
  build.py --check    only checks, and fails when the two files differ from what it would write
  build.py --marks    prints the hard and very hard level numbers, as the scene lists them
  build.py --scores   prints each level's difficulty score and mark

Each picture is an emoji (or its Twemoji file name without .svg) with an SVG in
node_modules/@twemoji/svg; a level needs four different ones, and `=N`, how many of them point
straight at the word. The hard marks come from difficulty.py's measure, never from the list;
--check also warns when the scene's lists (data/scene.json) differ from it.
"""

import argparse
import collections
import json
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import difficulty  # noqa: E402
import packlib  # noqa: E402

LEVELS = os.path.join(packlib.ROOT, "data", "levels.json")
MANIFEST = os.path.join(packlib.ROOT, "data", "resources.json")
SCENE = os.path.join(packlib.ROOT, "data", "scene.json")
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
    for line, mark, word, pictures, direct in packlib.read_curated(path):
        where = "%s:%d (%s)" % (os.path.relpath(path, packlib.ROOT), line, word)
        if mark:
            problems.append("%s: a hard mark %r by hand; the marks come from the measure "
                            "(tools/pack/difficulty.py)" % (where, mark))
        if direct is None or not 0 <= direct <= 4:
            problems.append("%s: needs =N, how many of the 4 pictures point straight at the "
                            "word (0 to 4)" % where)
            direct = 4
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
        levels.append(["", word, names, direct])
    for level, mark in zip(levels, difficulty.marks([(l[1], l[3]) for l in levels])):
        level[0] = mark
    return levels, problems


def pack_json(levels):
    items = [{"num": i, "word": level[1]} for i, level in enumerate(levels, 1)]
    return {"NumOfItems": items}


def manifest_json(levels):
    with open(MANIFEST, encoding="utf-8") as f:
        manifest = json.load(f)
    sprites = manifest["sprites"]
    ours = collections.OrderedDict()
    for _, word, names, _ in levels:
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


def scene_warnings(hard, very):
    """The scene's lists of the level controller against the measure: a warning, since the
    scene is edited apart from the pack and takes `--marks` when the two are merged."""
    try:
        with open(SCENE, encoding="utf-8") as f:
            scene = json.load(f)
    except (OSError, ValueError):
        return []
    warnings = []
    for obj in scene.get("objects", []):
        logic = obj.get("components", {}).get("WinScreenLogic")
        if not isinstance(logic, dict):
            continue
        for field, want in (("HardLevels", hard), ("SuperHardLevels", very)):
            if logic.get(field) != want:
                warnings.append("warning: data/scene.json WinScreenLogic.%s differs from the "
                                "measure; copy `build.py --marks` into it" % field)
    return warnings


def dumps(document):
    return json.dumps(document, ensure_ascii=False, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--marks", action="store_true")
    parser.add_argument("--scores", action="store_true")
    parser.add_argument("--list", default=packlib.CURATED)
    args = parser.parse_args()

    levels, problems = load(args.list)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print("%d problem(s)" % len(problems), file=sys.stderr)
        return 2

    hard = [i for i, level in enumerate(levels, 1) if level[0] == "!"]
    very = [i for i, level in enumerate(levels, 1) if level[0] == "!!"]
    if args.scores:
        for i, (m, word, _, direct) in enumerate(levels, 1):
            print("%d %s =%d score %d %s" % (i, word, direct, difficulty.score(word, direct), m))
        return 0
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
    if args.check:
        for warning in scene_warnings(hard, very):
            print(warning, file=sys.stderr)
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
