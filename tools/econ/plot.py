#!/usr/bin/env python3
"""Draws lumika-econ's CSV: balance over levels per kind of player, earnings by source, and the
share of levels where a wanted booster could not be paid for.

    plot.py economy.csv OUTDIR
"""
import csv
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")  # no display: files only
import matplotlib.pyplot as plt  # noqa: E402

SOURCES = [
    ("earned_continue", "level continues"),
    ("earned_win_advert", "win-screen adverts"),
    ("earned_shop_advert", "shop adverts"),
    ("earned_gift", "welcome-back gifts"),
]


def read(path):
    rows = defaultdict(list)
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            rows[row["kind"]].append(row)
    return rows


def balance(rows, out):
    fig, ax = plt.subplots(figsize=(9, 5))
    # Kinds that drain to the floor draw over each other: a dash style each tells them apart.
    styles = ["-", "--", "-.", ":", (0, (5, 1, 1, 1)), (0, (3, 1, 1, 1, 1, 1))]
    for i, (kind, kind_rows) in enumerate(rows.items()):
        ax.plot([int(r["level"]) for r in kind_rows],
                [int(r["balance_after"]) for r in kind_rows], label=kind,
                linestyle=styles[i % len(styles)], linewidth=1.6)
    ax.axhline(50, color="grey", linestyle=":", linewidth=1, label="reveal price (50)")
    ax.axhline(80, color="grey", linestyle="--", linewidth=1, label="remove price (80)")
    ax.set_xlabel("level")
    ax.set_ylabel("coins after the level")
    ax.set_title("Balance over the pack")
    ax.legend()
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(out, dpi=100)


def earnings(rows, out):
    kinds = list(rows)
    fig, ax = plt.subplots(figsize=(9, 5))
    bottom = [0] * len(kinds)
    for column, label in SOURCES:
        totals = [sum(int(r[column]) for r in rows[k]) for k in kinds]
        ax.bar(kinds, totals, bottom=bottom, label=label)
        bottom = [b + t for b, t in zip(bottom, totals)]
    spent = [sum(int(r["spent_reveal"]) + int(r["spent_remove"]) for r in rows[k]) for k in kinds]
    ax.scatter(kinds, spent, color="black", marker="_", s=600, zorder=3, label="spent on boosters")
    ax.set_ylabel("coins over the pack")
    ax.set_title("Earnings by source")
    ax.legend()
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(out, dpi=100)


def short_of_coins(rows, out):
    kinds = list(rows)
    share = [100 * sum(r["could_not_afford"] == "1" for r in rows[k]) / len(rows[k]) for k in kinds]
    wanted = []
    for k in kinds:
        hard = [r for r in rows[k] if r["difficulty"] != "Classic"]
        wanted.append(100 * sum(r["could_not_afford"] == "1" for r in hard) / max(len(hard), 1))
    fig, ax = plt.subplots(figsize=(9, 5))
    x = range(len(kinds))
    ax.bar([i - 0.2 for i in x], share, width=0.4, label="of all levels")
    ax.bar([i + 0.2 for i in x], wanted, width=0.4, label="of hard and very hard levels")
    ax.set_xticks(list(x), kinds)
    ax.set_ylabel("% of levels")
    ax.set_title("Levels where a wanted booster could not be paid for")
    ax.legend()
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(out, dpi=100)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows = read(sys.argv[1])
    out = sys.argv[2]
    balance(rows, f"{out}/economy-balance.png")
    earnings(rows, f"{out}/economy-earnings.png")
    short_of_coins(rows, f"{out}/economy-short.png")


if __name__ == "__main__":
    main()
