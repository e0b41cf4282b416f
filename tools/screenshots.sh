#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshot-*.png) with the desktop game off-screen, each
# on a fresh save of its own and with a fixed seed, so the same build makes the same pictures
# however often it runs.  Usage: tools/screenshots.sh [BUILD_DIR]  (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/default}/lumika"
sim="${1:-build/default}/lumika-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT


# shot NAME SCRIPT [OPTION...]: the screenshot docs/screenshot-NAME.png after SCRIPT.
shot() {
  local name=$1 script=$2
  shift 2
  printf "$script" > "$work/$name.txt"
  "$game" --save "$(mktemp -d "$work/save-XXXX")" --seed 3 "$@" \
    --script "$work/$name.txt" --screenshot "docs/screenshot-$name.png"
}

. tools/readme-shots.sh
# The gift: a first play, then the game started again three days later.
gift=$(mktemp -d "$work/save-XXXX")
printf 'frame\nwait 1\npause\nquit\n' | "$sim" --save "$gift" --now 2024-03-01T12:00:00 > /dev/null
printf 'frame 2\nwait 1\n' > "$work/welcome.txt"
"$game" --save "$gift" --seed 3 --now 2024-03-04T12:00:30 \
  --script "$work/welcome.txt" --screenshot docs/screenshot-welcome.png
