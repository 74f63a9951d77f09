#!/usr/bin/env bash
# The browser build's figures beside the native build's, printed as lines for docs/benchmarks.md:
#   - the page's download: railstrike.wasm and railstrike.js, plain and gzipped (gzip -9), and
#     the preloaded files (railstrike.data) with the videos' share of it named apart;
#   - page load to the first drawn frame in headless Chromium on loopback, and the frame time of
#     autoplay at 1080x1920 in SwiftShader, the browser pinned to CPUS (tools/web/browser-test.sh
#     --measure);
#   - the native default stage's frame at 1080x1920 in llvmpipe pinned to the same cores
#     (bench_window's BM_DefaultStageFrame and its FullScale case, with LP_NUM_THREADS set to
#     their count: minutes on two cores);
#   - bench_portable natively and in node on the same cores: routine resumes, stress stage frames.
#
#   tools/web/figures.sh [NATIVE_BUILD [WEB_BUILD]]   (defaults: build, build-web)
#   CPUS: the cores to pin to (default 0,1)
set -euo pipefail

here="$(dirname "$(readlink -f "$0")")"
native="${1:-build}"
web="${2:-build-web}"
cpus="${CPUS:-0,1}"
cores=$(($(tr -cd , <<<"$cpus" | wc -c) + 1))

say() { echo "figures: $*"; }
gz() { gzip -9 -c "$1" | wc -c; }

say "machine: $(nproc) cores of $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg), commit $(git -C "$here" rev-parse --short HEAD)," \
  "pinned to CPUs $cpus"

bin="$web/bin"
wasm="$bin/railstrike.wasm"
js="$bin/railstrike.js"
say "railstrike.wasm $(stat -c %s "$wasm") bytes, $(gz "$wasm") gzipped;" \
  "railstrike.js $(stat -c %s "$js") bytes, $(gz "$js") gzipped;" \
  "both gzipped $(($(gz "$wasm") + $(gz "$js")))"
if [ -f "$bin/railstrike.data" ]; then
  videos=0
  while IFS= read -r -d '' video; do
    videos=$((videos + $(stat -c %s "$video")))
  done < <(find "$here/../../assets" \( -name '*.mp4' -o -name '*.webm' \) -print0)
  say "railstrike.data $(stat -c %s "$bin/railstrike.data") bytes, $(gz "$bin/railstrike.data")" \
    "gzipped; the assets' videos are $videos bytes of the files it may hold"
fi

RS_CHROMIUM_CPUS="$cpus" bash "$here/browser-test.sh" --measure "$bin" | sed 's/^/figures: browser /'

if [ -x "$native/bin/bench_window" ]; then
  LP_NUM_THREADS=$cores taskset -c "$cpus" "$native/bin/bench_window" \
    --benchmark_filter='BM_DefaultStageFrame(FullScale)?/' 2>/dev/null |
    sed -n 's/^\(BM_DefaultStageFrame.*\)/figures: native llvmpipe \1/p'
fi

say "bench_portable native: $(taskset -c "$cpus" "$native/bin/bench_portable" | tr '\n' ';')"
if [ -f "$bin/bench_portable.js" ]; then
  say "bench_portable node $(node --version): $(taskset -c "$cpus" node "$bin/bench_portable.js" |
    tr '\n' ';')"
fi
