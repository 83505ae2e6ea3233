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

shot main-menu ''
shot key-strip '5{F2}'
shot reset-warning '9'
shot introduction-1 '{F10}'
shot introduction-3 '{F10}ab'
shot help-page '{F10}abc{PgUp}'
shot print-instructions '{F10}ab{F5}'
