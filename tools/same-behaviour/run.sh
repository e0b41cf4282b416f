#!/usr/bin/env bash
# Plays the same long runs on one build and keeps everything they give out, so two builds can be
# compared byte for byte: the check of a change that must not change what the game does (a
# move, a split, a new layer).
#
#   tools/same-behaviour/run.sh BUILD_DIR OUT_DIR
#   diff -r OUT_OF_THE_OLD_BUILD OUT_OF_THE_NEW_BUILD   # nothing: the same behaviour
#
# What it keeps: every reply, event and commit line of scripted lumika-sim runs (a new player
# through the first 22 levels with the tutorials, both continues, the reward advert, boosters,
# the shop and its advert, settings, sharing, rate-us, notifications and free letters; the gifts
# over three starts; the tutorials' layout on three screens; a hard level's adverts; locked
# boosters and a short balance), a recording of the first and its replay, the recordings of
# three fuzz runs, and the desktop's screenshots and event lines of the README's pictures.
# Every run has a fixed seed and clock, so one build gives the same output every time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$2
sim="$build/lumika-sim"
game="$build/lumika"
fuzz="$build/tests/lumika-fuzz"
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# sim NAME SCRIPT [OPTION...]: the run's lines as OUT/NAME.out, on a save folder of its own.
sim() {
  local name=$1 script=$2
  shift 2
  "$sim" --save "$(mktemp -d "$work/save-XXXX")" --commit-events "$@" < "$script" \
    > "$out/$name.out" 2>&1 || echo "exit $?" >> "$out/$name.out"
}

sed "s#EXPORT#$work/export.json#" "$here/play-22-levels.txt" > "$work/play.txt"
sim play "$work/play.txt" --seed 7 --now 2025-01-01T10:00:00 --record "$work/play.jsonl"
cp "$work/export.json" "$out/play-export.json"
"$sim" --replay "$work/play.jsonl" --check --force > "$out/play-replay.out" 2>&1 ||
  echo "exit $?" >> "$out/play-replay.out"
grep -v '"build"' "$work/play.jsonl" > "$out/play-recording.jsonl"

gifts=$(mktemp -d "$work/save-XXXX")
gift() {
  printf "$2" | "$sim" --save "$gifts" --seed 3 --now "$3" --commit-events > "$out/$1.out" 2>&1
}
gift gift-first-play 'frame 3\nwait 1\npause\nquit\n' 2025-01-01T10:00:00
gift gift-four-days 'frame 3\nwait 1\ntap WelcomeBackCollectButton\nwait 4\nfield WelcomeBack.DaysDifferenceInt\nprefs get BalanceCoins\npause\nquit\n' 2025-01-05T10:00:00
gift gift-seven-days 'frame 3\nwait 1\nkey enter\nwait 4\nprefs get BalanceCoins\nquit\n' 2025-01-12T10:00:00

printf "prefs set IsTutorInputCompleted text true\nprefs set IsTutorRevealCompleted text true\nprefs set IsTutorRemoveBoosterCompleted text true\nprefs set IsTutorRemoveLetterCompleted text true\nprefs set BalanceCoins int 100\nframe 2\npause\nclock +108000\nresume\nwait 1.5\nnotifications\ntap ButtonRemove\nframe 3\ntap ButtonReveal\nframe 3\ntap ButtonReveal\nframe 2\nkey backspace\nkey escape\nquit\n" \
  > "$work/free-letters.txt"
sim free-letters "$work/free-letters.txt" --seed 5 --level 86 --now 2025-02-01T08:00:00
for level_and_screen in "4 1080x2400@420" "9 720x1280@320" "4 1620x2160@264"; do
  set -- $level_and_screen
  sim "tutorial-$1-$2" "$here/tutorial-layout.txt" --seed 2 --now 2025-03-01T09:00:00 \
    --level "$1" --screen "$2"
done
sim hard-level "$here/hard-level-adverts.txt" --seed 2 --now 2025-03-01T09:00:00 --level 123
sim hard-level-phone "$here/hard-level-adverts.txt" --seed 2 --now 2025-03-01T09:00:00 \
  --level 123 --screen 1080x2340@420
sim locked-and-short "$here/locked-and-short.txt" --seed 2 --now 2025-03-01T09:00:00 --level 3

for seed in 11 12 13; do
  "$fuzz" --seed "$seed" --actions 4000 --record "$work/fuzz$seed" > /dev/null 2>&1 ||
    echo "fuzz seed $seed failed" >> "$out/fuzz.out"
  for recording in "$work/fuzz$seed"/*; do
    grep -v '"build"' "$recording" > "$out/fuzz$seed-$(basename "$recording")"
  done
done

# shot NAME SCRIPT [OPTION...]: the desktop's picture and its run's lines.
shot() {
  local name=$1
  printf "$2" > "$work/$name.txt"
  shift 2
  local options=(--seed 3 --now 2025-03-02T09:00:00 "$@" --script "$work/$name.txt")
  "$game" --save "$(mktemp -d "$work/save-XXXX")" "${options[@]}" \
    --screenshot "$out/shot-$name.png" > /dev/null
  "$game" --save "$(mktemp -d "$work/save-XXXX")" "${options[@]}" \
    --screenshot "$work/unused.png" --events > "$out/shot-$name.out" 2>&1
}
. "$here/../readme-shots.sh"
shot tablet "${all}frame 2\nwait 1\nkey Т\n" --level 17 --screen 1620x2160@264
shot tutorial-reveal "frame 2\nwait 1\n" --level 4 --screen 1080x2400@420
shot tutorial-remove "frame 2\nwait 1\n" --level 9 --screen 720x1280@320

# The temporary folders' names differ from run to run; what they hold does not.
for file in "$out"/*.out "$out"/*.jsonl; do
  sed -i -E "s#$work#WORK#g; s#save-[A-Za-z0-9]{4}#SAVE#g" "$file"
done
echo "wrote $out"
