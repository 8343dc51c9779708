#!/usr/bin/env bash
# Checks scripts/render and the example host behind it, on good and bad invocations.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
sample=$root/build/sample.tvn
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

fail() {
  echo "FAILED: $1" >&2
  exit 1
}

# numbers FILE OFFSET SIZE OD_OPTION...
numbers() { od -An -v -j "$2" -N "$3" "${@:4}" "$1" | xargs; }
png_size() {
  [[ $(numbers "$1" 0 4 -t x1) == "89 50 4e 47" ]] && numbers "$1" 16 8 -t u4 --endian=big
}

# refused MESSAGE ARGUMENT...: one line that holds the message, a failure, and no new file.
refused() {
  local message=$1 before said
  shift
  before=$(ls -l)
  said=$("$root/scripts/render" "$@" 2>&1) && fail "'$*' succeeded"
  [[ $said == render:*"$message"* && $said != *$'\n'* ]] || fail "'$*' said: $said"
  [[ $(ls -l) == "$before" ]] || fail "'$*' left a file behind"
}

"$root/scripts/render"
[[ $(png_size "$root/build/sample.png") == "1200 835" ]] || fail "the sample's size"
(($(stat -c %s "$root/build/sample.png") > 50000)) || fail "the sample is nearly blank"

# Relative paths, with names that Windows could not hold.
cp "$sample" 'a plan: 図?.tvn'
"$root/scripts/render" 'a plan: 図?.tvn' 'small 図.PNG' --width 289 --page 1 >/dev/null
[[ $(png_size 'small 図.PNG') == "289 201" ]] || fail "the size at --width 289"

"$root/scripts/render" "$sample" page.wmf >/dev/null
read -ra words <<<"$(numbers page.wmf 0 26 -t u2)"
checksum=0
for word in "${words[@]:0:11}"; do checksum=$((checksum ^ word)); done
[[ "${words[*]:0:2} $checksum ${words[12]}" == "52695 39622 0 9" ]] || fail "the placeable header"
millimetres=$(((words[5] * 254 / words[7] + 5) / 10))
((millimetres >= 287 && millimetres <= 291)) || fail "the metafile is $millimetres mm wide"

head -c 5000 "$sample" >cut.tvn
echo "kept" >old.png
refused "usage" "$sample"
refused "cannot read" missing.tvn out.png
refused "cannot write" "$sample" missing/out.png
refused "would replace" old.png old.png
refused "damaged" cut.tvn old.png
refused ".png or .wmf" "$sample" out.gif
refused "no such page" "$sample" out.wmf --page 2
refused "--width takes" "$sample" out.png --width 12x
refused "--page takes" "$sample" out.png --page
refused "usage" "$sample" out.png --colour
echo "scripts/render: ok"
