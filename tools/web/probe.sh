#!/usr/bin/env bash
# Builds tools/web/probe against the browser libraries' prefix and prints the sizes of its wasm
# (plain and gzipped). With --browser it then loads the page from a loopback server in Debian's
# headless Chromium and fails unless the page's console says "probe: ok".
#
#   tools/web/probe.sh [--browser] [OUT]   (OUT defaults to <cache>/probe)
set -euo pipefail

here="$(dirname "$(readlink -f "$0")")"
browser=0
if [ "${1:-}" = --browser ]; then
  browser=1
  shift
fi

say() { echo "web-probe: $*" >&2; }
die() {
  say "$*"
  exit 1
}

prefix="$(bash "$here/build-deps.sh" | tail -n 1)"
# shellcheck source=/dev/null
. "$prefix/web-env.sh"
out="${1:-$(dirname "$prefix")/probe}"
# A build folder configured against another prefix keeps that prefix's toolchain: start over.
if [ -f "$out/.prefix" ] && [ "$(cat "$out/.prefix")" != "$prefix" ]; then
  rm -rf "$out"
elif [ -d "$out" ] && [ ! -f "$out/.prefix" ] && [ -n "$(ls -A "$out")" ]; then
  die "$out is not empty and not a probe build folder"
fi
mkdir -p "$out"
echo "$prefix" >"$out/.prefix"

cmake -S "$here/probe" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain.cmake" >"$out.log" 2>&1 ||
  die "configure failed (see $out.log)"
cmake --build "$out" -j "${JOBS:-4}" >>"$out.log" 2>&1 || die "build failed (see $out.log)"
wasm_bytes=$(stat -c %s "$out/probe.wasm")
gzip_bytes=$(gzip -9 -c "$out/probe.wasm" | wc -c)
js_gzip_bytes=$(gzip -9 -c "$out/probe.js" | wc -c)
say "$out/probe.wasm: $wasm_bytes bytes, $gzip_bytes gzipped; probe.js $js_gzip_bytes gzipped"
[ "$browser" -eq 1 ] || exit 0

[ -x /usr/bin/chromium ] || die "no /usr/bin/chromium (apt-get install chromium)"
run="$(mktemp -d)"
server_pid=
chromium_pid=
cleanup() {
  [ -z "$chromium_pid" ] || kill "$chromium_pid" 2>/dev/null || true
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$out" >"$run/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 50); do
  port="$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$run/server.log" | head -n 1)"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || die "the loopback server did not start"

flags=(--headless --use-angle=swiftshader --enable-unsafe-swiftshader --no-first-run
  --disable-background-networking --disable-component-update --disable-sync
  --enable-logging=stderr --v=0 "--user-data-dir=$run/profile")
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
/usr/bin/chromium "${flags[@]}" "http://127.0.0.1:$port/probe.html" >"$run/chromium.log" 2>&1 &
chromium_pid=$!

for _ in $(seq 600); do
  grep -q 'probe: \(ok\|FAIL\)' "$run/chromium.log" && break
  sleep 0.1
done
sed -n 's/.*"\(probe: .*\)", source: .*/\1/p' "$run/chromium.log" >&2
if ! grep -q 'probe: ok' "$run/chromium.log"; then
  grep 'CONSOLE' "$run/chromium.log" | tail -n 20 >&2 || true
  die "the page did not report success"
fi
say "ok in headless Chromium ($(/usr/bin/chromium --version 2>/dev/null))"
