#!/usr/bin/env python3
"""Plays the desktop game off-screen through many levels and samples its resident memory.

    tools/memory/play-levels.py BUILD_DIR [--levels N] [--at 2,50,100,200]

It writes a `--script` that types each level's word from data/levels.json, presses the
continue and reads `LevelNumberSaved`, runs `lumika --screenshot … --script … --events` on a
fresh save folder (every frame drawn, as a screenshot run draws them), and reads VmRSS from
/proc/PID/status as each level's number comes back. It prints the resident memory at the
levels asked for, the highest seen, and the process's peak (its maximum resident set) at the end.
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]


def script(words):
    lines = [
        "prefs set IsTutorInputCompleted text true",
        "prefs set IsTutorRevealCompleted text true",
        "prefs set IsTutorRemoveBoosterCompleted text true",
        "prefs set IsTutorRemoveLetterCompleted text true",
        "frame 2",
        "wait 1.2",
        "prefs get LevelNumberSaved",
    ]
    for level, word in enumerate(words, 1):
        lines += [f"key {letter}" for letter in word]
        # The win screen, its continue, the coins and the next board.
        lines += ["wait 3", "key enter", "wait 4"]
        if level + 1 == 20:
            # Level 20 opens with the rate-us question: shut it, and the page it leads to.
            lines += ["wait 1", "tap RateUsNoButton", "wait 1", "key escape", "wait 1"]
        lines += ["prefs get LevelNumberSaved"]
    return "\n".join(lines) + "\n"


def status(pid, field):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024  # MiB
    return 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("--levels", type=int, default=200)
    parser.add_argument("--at", default="2,50,100,200")
    args = parser.parse_args()
    words = [item["word"] for item in
             json.loads((ROOT / "data/levels.json").read_text())["NumOfItems"]]
    words = words[:args.levels]
    at = [int(n) for n in args.at.split(",")]
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "play.txt").write_text(script(words))
        command = ["stdbuf", "-oL", str(args.build / "lumika"), "--save", str(work / "save"),
                   "--seed", "1", "--now", "2025-01-01T10:00:00",
                   "--screenshot", str(work / "last.png"), "--script", str(work / "play.txt"),
                   "--events"]
        print(" ".join(command), file=sys.stderr)
        game = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        rss = {}
        peak = 0.0
        level = 0
        for line in game.stdout:
            try:
                reply = json.loads(line)
            except json.JSONDecodeError:
                continue
            if reply.get("key") == "LevelNumberSaved":
                level = reply.get("value")
                rss[level] = status(game.pid, "VmRSS")
                peak = max(peak, rss[level])
                if level in at or level % 50 == 0:
                    print(f"level {level}: {rss[level]:.0f} MiB", file=sys.stderr, flush=True)
        _, code, usage = os.wait4(game.pid, 0)
        code = os.waitstatus_to_exitcode(code)
        hwm = usage.ru_maxrss / 1024
    print(f"levels reached: {level} of {len(words) + 1}, exit {code}")
    for n in at:
        if n in rss:
            print(f"VmRSS at level {n}: {rss[n]:.0f} MiB")
    print(f"highest VmRSS at a level's start: {peak:.0f} MiB; peak: {hwm:.0f} MiB")
    return 0 if code == 0 and level == len(words) + 1 else 1


if __name__ == "__main__":
    sys.exit(main())
