#!/usr/bin/env bash
# Draws docs/sprites.png: every sprite of assets/sprites/ on the game's purple, labelled.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/../.."
order="backgroundpurple comingsoon_background headerbar picsframe letter_new OptionLetterBack
answers_letter wrong_letter_2 AnswerLetterHardLevel AnswerLetterSuperHardLevel anwerback answerback
answerback_wrongword6 HardLevelLayoutAnswer SuperHardLevelLayoutAnswer btn_yellow btn_purple coin
ad_icon spark flash HardLevelLayoutBig SuperHardLevelLayoutBig HardlevelLayoutSmall
SuperHardlevelLayoutSmall WheelNew7 HardLevelWheelNew2 SuperHardLevelWheelNew CongrSprite1
CongrSprite2 CongrSprite3 CongrSprite4 CongrSprite5 CongrSprite6 CongrSprite7 CongrSprite8
CongrSprite9 CongrSprite10"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for name in $order; do
  read -r w h < <(grep -o 'viewBox="0 0 [0-9.]* [0-9.]*"' "assets/sprites/$name.svg" | tr -d '"' | awk '{print $3, $4}')
  read -r W H < <(awk -v w="$w" -v h="$h" 'BEGIN { s = 250 / w; if (250 / h < s) s = 250 / h;
    if (s > 2.2) s = 2.2; printf "%d %d\n", w * s + .5, h * s + .5 }')
  rsvg-convert -w "$W" -h "$H" "assets/sprites/$name.svg" -o "$tmp/$name.png"
done
(cd "$tmp" && montage -label '%t' $(for name in $order; do echo "$name.png"; done) -tile 6x \
  -geometry 260x260+10+12 -background '#2a0a62' -fill '#f0e6ff' -pointsize 15 \
  -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf sheet.png)
convert "$tmp/sheet.png" -strip -colors 256 PNG8:docs/sprites.png
