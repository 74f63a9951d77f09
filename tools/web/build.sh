#!/usr/bin/env bash
# Builds the game for the browser: the web prefix first (tools/web/build-deps.sh, from its cache
# when it is there), then the project's own platform/, framework/, game/ and app/ with emscripten
# against it into OUT (default build-web). Prints the programs' sizes, plain and gzipped.
#
#   tools/web/build.sh [OUT]     JOBS: parallel compile jobs (default 4)
set -euo pipefail

here="$(dirname "$(readlink -f "$0")")"
root="$(dirname "$(dirname "$here")")"
out="${1:-build-web}"

say() { echo "web: $*" >&2; }
die() {
  say "$*"
  exit 1
}

prefix="$(bash "$here/build-deps.sh" | tail -n 1)"
# shellcheck source=/dev/null
. "$prefix/web-env.sh"
# A build folder configured against another prefix keeps that prefix's toolchain: start over.
if [ -f "$out/.prefix" ] && [ "$(cat "$out/.prefix")" != "$prefix" ]; then
  say "$out was configured against another prefix: starting over"
  rm -rf "$out"
fi
mkdir -p "$out"
echo "$prefix" >"$out/.prefix"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain.cmake" ${CMAKE_FLAGS:-} >"$out/configure.log" 2>&1 ||
  die "configure failed (see $out/configure.log)"
cmake --build "$out" -j "${JOBS:-4}" || die "build failed"
for wasm in "$out"/bin/*.wasm; do
  js="${wasm%.wasm}.js"
  say "$wasm: $(stat -c %s "$wasm") bytes, $(gzip -9 -c "$wasm" | wc -c) gzipped;" \
    "$(basename "$js") $(stat -c %s "$js") bytes, $(gzip -9 -c "$js" | wc -c) gzipped"
done
