"""The measure the hard and very hard marks follow (docs/levels.md, "Hard and very hard levels").

A level's score adds up what makes its word hard to find:
  - each letter past the third (a longer word has more ways to go wrong);
  - each rare letter of the word, counted once (Ё Ж Х Ц Ш Щ Ъ Э Ю Ф: under 1 % of Russian
    text each, so a player tries them last);
  - each of the four pictures that does not point straight at the word (the `=N` of
    levels.txt: N pictures do, 4 - N only hint at it).

A mark says "harder than what you have been playing": a level is measured against the median
score of the levels around it (its stretch), and it must be hard in itself as well, so a
short word with clear pictures is never marked however easy its neighbours.
"""

import statistics

RARE_LETTERS = set("ЁЖХЦШЩЪЭЮФ")

STRETCH = 10          # levels on each side that make a level's stretch
HARD_ABOVE = 1        # points above the stretch's median...
HARD_FROM = 7         # ...and at least this score: hard
VERY_HARD_ABOVE = 2   # likewise for very hard
VERY_HARD_FROM = 8
UNMARKED_LEVELS = 10  # the gentle start: never marked


def score(word, direct):
    return (len(word) - 3) + len(set(word) & RARE_LETTERS) + (4 - direct)


def marks(levels):
    """For [(word, direct)] in play order: "" (plain), "!" (hard) or "!!" (very hard) each."""
    scores = [score(word, direct) for word, direct in levels]
    result = []
    for i, s in enumerate(scores):
        above = s - statistics.median(scores[max(0, i - STRETCH):i + STRETCH + 1])
        if i < UNMARKED_LEVELS:
            result.append("")
        elif above >= VERY_HARD_ABOVE and s >= VERY_HARD_FROM:
            result.append("!!")
        elif above >= HARD_ABOVE and s >= HARD_FROM:
            result.append("!")
        else:
            result.append("")
    return result
