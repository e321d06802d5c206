#!/usr/bin/env bash
# Runs orvane-pdf2word over every PDF below the folders given, one file at a time under a time
# limit, and reports per file: the result (ok, failed, crash, hang), seconds, peak memory of the
# whole conversion (workers included) and whether the RTF's groups balance. Ends with a summary
# and the same as a Markdown table (the README's); exits 1 when any file crashed, hung or wrote
# an unbalanced RTF.
#
#   scripts/sweep.sh [-t SECONDS] [-m MUTANTS] FOLDER...
#
# -t: time limit per file (default 120); the converter's own limits are switched off so that a
#     hang shows as one. -m: also sweep MUTANTS damaged copies of each PDF (cut short, bytes
#     changed; the same copies on every run).
set -euo pipefail
cd "$(dirname "$0")/.."
limit=120
mutants=0
while getopts "t:m:" option; do
  case $option in
    t) limit=$OPTARG ;;
    m) mutants=$OPTARG ;;
    *) echo "usage: $0 [-t SECONDS] [-m MUTANTS] FOLDER..." >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-t SECONDS] [-m MUTANTS] FOLDER..." >&2; exit 2; }
converter=${ORVANE_PDF2WORD:-build/bin/orvane-pdf2word}
[ -x "$converter" ] || { echo "$converter is missing: build first (scripts/build.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -d '' files < <(find "$@" -type f -iname '*.pdf' -print0 | sort -z)

if [ "$mutants" -gt 0 ]; then
  mkdir "$work/mutants"
  python3 - "$work/mutants" "$mutants" "${files[@]}" <<'PY'
import os, random, sys
folder, count, sources = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
for source in sources:
    data = open(source, 'rb').read()
    rng = random.Random(source)
    stem = os.path.splitext(os.path.basename(source))[0]
    for n in range(count):
        copy = bytearray(data)
        if n % 3 == 0:
            copy = copy[:rng.randrange(1, len(copy))]
        for _ in range(1 + n):
            copy[rng.randrange(len(copy))] = rng.randrange(256)
        open(os.path.join(folder, '%s-m%03d.pdf' % (stem, n)), 'wb').write(bytes(copy))
PY
  mapfile -d '' -O "${#files[@]}" files < <(find "$work/mutants" -type f -print0 | sort -z)
fi

balanced() {
  python3 - "$1" <<'PY'
import sys
data, depth, i = open(sys.argv[1], 'rb').read(), 0, 0
while i < len(data):
    c = data[i]
    if c == 0x5c: i += 1
    elif c == 0x7b: depth += 1
    elif c == 0x7d:
        depth -= 1
        if depth < 0: sys.exit(1)
    i += 1
sys.exit(0 if depth == 0 else 1)
PY
}

declare -A count=([ok]=0 [failed]=0 [crash]=0 [hang]=0 [unbalanced]=0)
peak=0
slowest=0
printf '%-10s %8s %9s  %s\n' result seconds peak-kB file
for file in "${files[@]}"; do
  out="$work/out"
  rm -rf "$out"
  mkdir "$out"
  status=0
  timeout -s KILL "$limit" /usr/bin/time -f '%e %M' -o "$work/time" \
    "$converter" -y --timeout 0 --max-memory 0 -o "$out" -- "$file" >/dev/null 2>"$work/err" || status=$?
  read -r seconds kb < <(tail -n 1 "$work/time" 2>/dev/null || echo "$limit 0")
  [[ "$kb" =~ ^[0-9]+$ ]] || { seconds=$limit; kb=0; }
  if [ "$status" -eq 137 ]; then result=hang
  elif grep -q 'crashed (signal' "$work/err" || [ "$status" -gt 2 ]; then result=crash
  elif [ "$status" -ne 0 ]; then result=failed
  else result=ok
  fi
  for rtf in "$out"/*.rtf; do
    if [ -f "$rtf" ] && ! balanced "$rtf"; then result=unbalanced; fi
  done
  count[$result]=$((count[$result] + 1))
  [ "$kb" -gt "$peak" ] && peak=$kb
  slowest=$(awk -v a="$slowest" -v b="$seconds" 'BEGIN { print (b > a ? b : a) }')
  printf '%-10s %8s %9s  %s\n' "$result" "$seconds" "$kb" "$file"
done
echo "files ${#files[@]}: ok ${count[ok]}, failed ${count[failed]}, crash ${count[crash]}, hang ${count[hang]}, unbalanced ${count[unbalanced]}; peak memory ${peak} kB"
echo
echo "| files | converted | refused with a reason | crash | hang | unbalanced RTF | slowest s | peak memory kB |"
echo "|---|---|---|---|---|---|---|---|"
echo "| ${#files[@]} | ${count[ok]} | ${count[failed]} | ${count[crash]} | ${count[hang]} | ${count[unbalanced]} | $slowest | $peak |"
[ $((count[crash] + count[hang] + count[unbalanced])) -eq 0 ]
