#!/usr/bin/env bash
# Plays the browser build (FOLDER, the bin/ folder `make web` fills) in Debian's headless
# Chromium through tools/web/browser-test.mjs, served from a loopback server on a free port.
# Exits 77 (skipped) when FOLDER holds no page, unless RS_WEB_REQUIRED=1 (CI), when that fails.
# --measure prints the page's figures instead of testing it.
#
#   tools/web/browser-test.sh [--measure] FOLDER
#
# Settings: RS_CHROMIUM (the browser, default chromium on PATH), RS_CHROMIUM_CPUS (a CPU list
# for taskset, to pin the browser to some cores), RS_WEB_CACHE (where playwright-core is kept).
set -euo pipefail

here="$(dirname "$(readlink -f "$0")")"
mode=()
if [ "${1:-}" = --measure ]; then
  mode=(--measure)
  shift
fi
folder="${1:?usage: browser-test.sh [--measure] FOLDER}"

say() { echo "browser-test: $*" >&2; }
if [ ! -f "$folder/railstrike.html" ]; then
  if [ "${RS_WEB_REQUIRED:-0}" = 1 ]; then
    say "no $folder/railstrike.html (make web)"
    exit 1
  fi
  echo "skipped: no $folder/railstrike.html (make web builds it)"
  exit 77
fi

modules="$(bash "$here/browser-deps.sh")"
chromium="${RS_CHROMIUM:-$(command -v chromium || true)}"
[ -x "$chromium" ] || {
  say "no chromium on PATH (apt-get install chromium, or set RS_CHROMIUM)"
  exit 1
}

run="$(mktemp -d)"
server_pid=
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT

if [ -n "${RS_CHROMIUM_CPUS:-}" ]; then
  printf '#!/bin/sh\nexec taskset -c %s %s "$@"\n' "$RS_CHROMIUM_CPUS" "$chromium" >"$run/chromium"
  chmod +x "$run/chromium"
  chromium="$run/chromium"
fi

python3 -u "$here/serve.py" --port 0 "$folder" >"$run/address" 2>"$run/server.log" &
server_pid=$!
url=
for _ in $(seq 100); do
  url="$(sed -n 's/^run-web: \(http:.*\)$/\1/p' "$run/address")"
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$url" ] || {
  cat "$run/server.log" >&2
  say "the loopback server did not start"
  exit 1
}

out="${RS_BROWSER_TEST_OUT:-$folder/../browser-test}"
NODE_PATH="$modules" node "$here/browser-test.mjs" "${mode[@]}" --url "$url" --out "$out" \
  --chromium "$chromium"
