#!/usr/bin/env bash
# Replays each recorded input script of assets/input, and autoplayed runs, with the native
# runner and with the browser build's runner in node, and fails unless every trace is the same
# byte for byte; prints the first line that differs. Both runs of a case start from the same
# empty data and cache folders, at the same --now, so the paths and dates they write agree.
# Exits 77 (skipped) when there is no web runner or no node.
#
#   tools/web/compare-traces.sh NATIVE_RUNNER WEB_RUNNER_JS
set -uo pipefail

native="$1"
web="$2"
assets="$(dirname "$(dirname "$(dirname "$(readlink -f "$0")")")")/assets"

if [ ! -f "$web" ] || ! command -v node >/dev/null; then
  echo "skipped: no $web (make web) or no node"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cases=()
for script in "$assets"/input/*.json; do
  cases+=("$(basename "$script" .json)|--input $script")
done
cases+=("ui-demo-next on its scene|--scene $assets/scenes/ui-demo.json --input $assets/input/ui-demo-next.json")
cases+=("autoplay|--autoplay --seed 1")
# The end screen of the first run plays the house ad's video.
cases+=("autoplay, three runs|--autoplay --seed 1 --runs 3")

# run NAME RUNNER... ARGS: one run of a case into $work/NAME.jsonl, from empty folders.
run() {
  local out="$1"
  shift
  rm -rf "$work/data" "$work/cache"
  mkdir -p "$work/data" "$work/cache"
  "$@" --headless --now 2027-01-04T12:00:00 --data-dir "$work/data" --cache-dir "$work/cache" \
    --trace "$out" >"$out.out" 2>"$out.err"
}

failed=0
for entry in "${cases[@]}"; do
  name="${entry%%|*}"
  read -r -a args <<<"${entry#*|}"
  run "$work/native.jsonl" "$native" "${args[@]}" || {
    echo "FAIL $name: the native runner failed: $(tail -n 3 "$work/native.jsonl.err")"
    failed=1
    continue
  }
  run "$work/web.jsonl" node "$web" "${args[@]}" || {
    echo "FAIL $name: the web runner failed: $(tail -n 3 "$work/web.jsonl.err")"
    failed=1
    continue
  }
  if cmp -s "$work/native.jsonl" "$work/web.jsonl" &&
    cmp -s "$work/native.jsonl.out" "$work/web.jsonl.out"; then
    echo "ok $name: $(wc -l <"$work/native.jsonl") events, the same bytes"
  else
    echo "FAIL $name: the traces differ"
    diff "$work/native.jsonl" "$work/web.jsonl" | head -n 6
    diff "$work/native.jsonl.out" "$work/web.jsonl.out" | head -n 4
    failed=1
  fi
done
[ "$failed" -eq 0 ] || echo "(the web runner is the one in $(dirname "$web"): rebuild it with make web after a change)"
exit "$failed"
