"""Shared helpers of the level-pack tools: CLDR keywords, Twemoji files, the curated list."""

import os
import re
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLDR_DIR = "/usr/share/unicode/cldr/common"
TWEMOJI_DIR = os.path.join(ROOT, "node_modules", "@twemoji", "svg")
TWEMOJI_REL = "node_modules/@twemoji/svg"
CURATED = os.path.join(ROOT, "tools", "pack", "levels.txt")

ALPHABET = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
SKIN_TONES = {0x1F3FB, 0x1F3FC, 0x1F3FD, 0x1F3FE, 0x1F3FF}
VS16 = 0xFE0F


def key_of(emoji):
    """The code points of an emoji without U+FE0F, as Twemoji's lower-case hex joined by '-'."""
    return "-".join("%x" % ord(c) for c in emoji if ord(c) != VS16)


def emoji_of(hexname):
    return "".join(chr(int(part, 16)) for part in hexname.split("-"))


def twemoji_files(svg_dir=TWEMOJI_DIR):
    """Map: key (no U+FE0F) -> SVG file name. Twemoji keeps U+FE0F only inside some sequences."""
    if not os.path.isdir(svg_dir):
        raise SystemExit(
            "%s is missing: run `make assets` (npm ci) at the project root" % svg_dir)
    files = {}
    for name in os.listdir(svg_dir):
        if name.endswith(".svg"):
            stem = name[:-4]
            files["-".join(p for p in stem.split("-") if p != "fe0f")] = name
    return files


def annotations(cldr_dir=CLDR_DIR):
    """Map: key -> (emoji, [keywords], name) from CLDR's ru.xml, plus the derived sequences."""
    result = {}
    for sub in ("annotations", "annotationsDerived"):
        path = os.path.join(cldr_dir, sub, "ru.xml")
        if not os.path.exists(path):
            if sub == "annotations":
                raise SystemExit("%s is missing: apt-get install unicode-cldr-core" % path)
            continue
        for node in ET.parse(path).getroot().iter("annotation"):
            cp = node.get("cp")
            text = (node.text or "").strip()
            if not cp or not text:
                continue
            k = key_of(cp)
            emoji, words, name = result.get(k, (cp, [], ""))
            if node.get("type") == "tts":
                name = text
            else:
                words = [w.strip() for w in text.split("|") if w.strip()]
            result[k] = (emoji, words, name)
    return result


def has_skin_tone(key):
    return any(int(p, 16) in SKIN_TONES for p in key.split("-"))


def is_word(text):
    up = text.upper()
    return 3 <= len(up) <= 8 and all(c in ALPHABET for c in up)


LINE = re.compile(r"^(\S+)\s+(.*?)\s*(?:#.*)?$")


def read_curated(path=CURATED):
    """The curated levels in play order: [(line number, mark, WORD, [emoji...], direct)].

    A line is `WORD e1 e2 e3 e4 =N`, optionally followed by `# comment`: N (0 to 4) is how many
    of the four pictures point straight at the word, the judgement the hard marks are measured
    by; direct is None when the line has no `=N`. A mark `!` or `!!` before the word is read
    so that build.py can refuse it: the marks are measured, not written. Blank lines and `#`
    lines are skipped."""
    levels = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            m = LINE.match(line)
            if not m:
                raise SystemExit("%s:%d: cannot read %r" % (path, number, line))
            word, rest = m.group(1), m.group(2).split()
            mark = ""
            while word.startswith("!"):
                mark += "!"
                word = word[1:]
            direct = None
            if rest and re.fullmatch(r"=\d+", rest[-1]):
                direct = int(rest.pop()[1:])
            levels.append((number, mark, word, rest, direct))
    return levels
