#!/usr/bin/env bash
# Makes the screen gallery anew from the real program, run headless in an empty directory.
# Usage: docs/screens/make-gallery.sh [path/to/reelchronicle]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:-$here/../../build/reelchronicle}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shot() {  # name, keys up to the screen wanted
  (cd "$work" && rm -f ./*.svg && printf '%s{dump}' "$2" | "$binary" --replay - --svg "$work" >/dev/null)
  mv "$work/screen-001.svg" "$here/$1.svg"
}

# A small catalogue written byte by byte: text fields padded with blanks, links little-endian.
field() { printf "%-$2.$2s" "$1"; }
title() {  # title artist minutes medium type description chroma year counter rating sound noise form record
  printf '\0'
  field "$1" 40; field "$2" 28; field "$3" 3; field "$4" 1; field "$5" 1; field "$6" 76
  field "$7" 1; field "$8" 2; field "$9" 4; field "${10}" 2; field "${11}" 1; field "${12}" 1
  printf "\\x$(printf %02x "${13}")\\0\\x$(printf %02x "${14}")\\0"
  field '' 2
}
free_titles() {
  for ((i = 0; i < $1; i++)); do printf '\a'; field '' 160; printf '\0\0\0\0  '; done
}
catalogue() {
  {
    title 'STAR WARS' 'George Lucas' 121 V S 'A long time ago in a galaxy far, far away.' C 77 1234 PG S Y 1 2
    title 'CASABLANCA' 'Michael Curtiz' 102 L D 'Play it again.' B 42 '' NR M N 2 3
    title 'LATE NIGHT' '' 90 V X '' C 85 '' X M N 0 0
    free_titles 998
  } >"$work/REELCHRN.DAT"
  {
    printf '\xff'; field '' 200
    printf '\0'; field 'LUKE SKYWALKER' 20; field 'HAN SOLO' 20; field 'LEIA' 40; field '' 20
    field 'DARTH VADER' 100
    printf '\0'; field 'Rick runs a cafe in Casablanca.' 100; field 'Of all the gin joints.' 50
    field 'The end' 50
  } >"$work/REELCHR2.Dat"
  {
    printf '010291123190 12.5   '
    for ((i = 1; i < 1000; i++)); do printf '.+    .+    00000000'; done
  } >"$work/REELCHR3.DAT"
}

shot main-menu ''
shot key-strip '6{Enter}x{F2}'
shot reset-warning '9'
shot listing-menu '3'
shot listing-menu-title-only '4'
shot nothing-found '4{Enter}'
shot introduction-1 '{F10}'
shot introduction-3 '{F10}ab'
shot help-page '{F10}abc{PgUp}'
shot print-instructions '{F10}ab{F5}'
shot new-title-form '1  a trip to home{Enter}Ridley Scott{Enter}79{Enter}'
shot new-title-purchase '1{Enter}{Enter}{Enter}v{Enter}s{Enter}010291{Enter}'
shot layout-choice '1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}'
shot vertical-layout '1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}1Two columns{Enter}of five rows{Enter}'
shot horizontal-layout '1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}2Four rows of fifty letters each{Enter}'

catalogue
shot title-number-prompt '2'
shot title-page '21{Enter}'
shot details-window '21{Enter}{F7}'
shot last-viewed-window '21{Enter}{F8}'
shot description-columns '21{Enter}x'
shot description-lines '22{Enter}x'
shot purchase-window '22{Enter}{F9}'
shot adult-title-refused '{F6}23{Enter}'
shot index-card-window '21{Enter}{F4}'
shot title-label-window '21{Enter}{F3}'
shot printed-listing '5{Enter}'
shot letter-menu '71{Enter}  '
shot change-medium '73{Enter} c'
shot delete-question '81{Enter}'
