#!/usr/bin/env bash
# Runs the fuzz targets of FUZZ_BUILD side by side for FUZZ_SECONDS each, every one on its
# own corpus (kept between runs) seeded from assets/ and fuzz/seeds/. Fails when any target
# finds a crash, a hang or exhausted memory; the input that did it is left in
# FUZZ_BUILD/findings/ and named in the log.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
flags=${FUZZ_FLAGS:--rss_limit_mb=2048 -timeout=10}

declare -A seeds=(
  [scene_loader]="assets/scenes fuzz/seeds/scene_loader"
  [input_script]="assets/input"
  [command_line]="fuzz/seeds/command_line"
  [house_ad_catalogue]="fuzz/seeds/house_ad_catalogue"
  [date_stamp]="fuzz/seeds/date_stamp"
)
mkdir -p "$build/findings"
pids=()
for target in "${!seeds[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # shellcheck disable=SC2086 # flags are separate words
  "$build/fuzz/fuzz_$target" $flags -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$corpus" ${seeds[$target]} \
    >"$build/fuzz_$target.log" 2>&1 &
  pids+=("$!:$target")
done
failed=0
for entry in "${pids[@]}"; do
  if wait "${entry%%:*}"; then
    echo "fuzz ${entry#*:}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_${entry#*:}.log" | grep -o '[0-9]*$') inputs, no finding"
  else
    echo "fuzz ${entry#*:}: FAILED, see $build/fuzz_${entry#*:}.log" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$build/fuzz_${entry#*:}.log" >&2 || true
    failed=1
  fi
done
exit $failed
