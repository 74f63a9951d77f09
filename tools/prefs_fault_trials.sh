#!/usr/bin/env bash
# Fault trials of the stored preferences with the real runner and real faults: another process
# holding the file (a write lock, an exclusive lock), a full disk (a small tmpfs), a read-only
# file and a read-only folder (the runner runs as an unprivileged user), and pairs of runners
# started at once on a fresh folder. Each trial seeds a data folder with a day's start and 20
# further values, starts the runner on the next day with the fault in place, clears the fault
# while it runs and then checks that no file was moved aside, that every stored value is still
# there and that the run's own writes (the next day's bookkeeping) landed.
# Needs root (the tmpfs mount and the user switch) and the sqlite3 shell.
# Usage: tools/prefs_fault_trials.sh [TRIALS_PER_KIND] [RUNNER]
set -u
TRIALS=${1:-20}
RUNNER=$(realpath "${2:-build/bin/railstrike}")
WORK=$(mktemp -d /tmp/rs-prefs-trials-XXXXXX)
chmod 755 "$WORK"
mkdir -m 1777 "$WORK/cache"
NOBODY=65534
FRAMES=400000 # about two seconds of headless frames: the fault clears half a second in
SEEDED=20

cleanup() {
  mountpoint -q "$WORK/full" && umount "$WORK/full"
  rm -rf "$WORK"
}
trap cleanup EXIT

runner() { # DATA_DIR NOW [as nobody]
  local as=()
  [ "${3:-}" = nobody ] && as=(setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups)
  "${as[@]}" "$RUNNER" --headless --offline --frames "${FRAMES_OVERRIDE:-$FRAMES}" \
    --now "$2" --data-dir "$1" --cache-dir "$WORK/cache" >/dev/null 2>>"$WORK/stderr"
}

seed() { # DATA_DIR
  mkdir -p "$1"
  FRAMES_OVERRIDE=5 runner "$1" 2027-01-02T10:00:00
  local sql="" i
  for ((i = 0; i < SEEDED; i++)); do sql+="INSERT INTO prefs VALUES ('Trial$i', $i);"; done
  sqlite3 "$1/prefs.sqlite3" "$sql"
  chown -R $NOBODY:$NOBODY "$1"
}

# Adds to the tallies of a trial on DATA_DIR: files moved aside, seeded values lost, and whether
# the run's own writes are missing.
MOVED=0 LOST=0 UNWRITTEN=0
check() { # DATA_DIR
  local moved kept day
  moved=$(find "$1" -maxdepth 1 -name '*.damaged-*' | wc -l)
  kept=$(sqlite3 -readonly "$1/prefs.sqlite3" \
    "SELECT count(*) FROM prefs WHERE key LIKE 'Trial%' AND value = CAST(substr(key, 6) AS INTEGER)" \
    2>/dev/null || echo 0)
  day=$(sqlite3 -readonly "$1/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'AccessDayNum'" \
    2>/dev/null)
  MOVED=$((MOVED + moved))
  LOST=$((LOST + SEEDED - kept))
  [ "$day" = 2 ] || UNWRITTEN=$((UNWRITTEN + 1))
}

report() { # KIND
  printf '%-22s %4d trials: %d moved aside, %d stored values lost, %d runs whose writes did not land\n' \
    "$1" "$TRIALS" "$MOVED" "$LOST" "$UNWRITTEN"
  TOTAL_MOVED=$((TOTAL_MOVED + MOVED)) TOTAL_LOST=$((TOTAL_LOST + LOST))
  TOTAL_UNWRITTEN=$((TOTAL_UNWRITTEN + UNWRITTEN)) TOTAL_TRIALS=$((TOTAL_TRIALS + TRIALS))
  MOVED=0 LOST=0 UNWRITTEN=0
}
TOTAL_MOVED=0 TOTAL_LOST=0 TOTAL_UNWRITTEN=0 TOTAL_TRIALS=0

# Runs the runner on the next day with a fault begun by BEGIN and cleared by END while it runs.
faulted() { # DATA_DIR BEGIN END [as nobody]
  $2 "$1"
  # The runner must not hold the locking shell's input open.
  (
    [ -n "$LOCKER_FD" ] && exec {LOCKER_FD}>&-
    runner "$1" 2027-01-03T10:00:00 "${4:-}"
  ) &
  local pid=$!
  sleep 0.5
  $3 "$1"
  wait $pid
}

LOCKER_FD=
lock_with() { # DATA_DIR SQL: a sqlite3 shell holds the file until unlock
  mkfifo "$WORK/fifo"
  sqlite3 "$1/prefs.sqlite3" <"$WORK/fifo" >/dev/null 2>&1 &
  LOCKER=$!
  exec {LOCKER_FD}>"$WORK/fifo"
  echo "$2" >&"$LOCKER_FD"
  sleep 0.2
}
unlock() {
  exec {LOCKER_FD}>&-
  LOCKER_FD=
  wait "$LOCKER"
  rm -f "$WORK/fifo"
}
write_lock() { lock_with "$1" "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('Locker', 1);"; }
exclusive_lock() { lock_with "$1" "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"; }
read_only_file() { chmod 444 "$1/prefs.sqlite3"; }
writable_file() { chmod 644 "$1/prefs.sqlite3"; }
read_only_folder() { chmod 555 "$1"; }
writable_folder() { chmod 755 "$1"; }
fill_disk() { dd if=/dev/zero of="$WORK/full/filler" bs=4k >/dev/null 2>&1; }
free_disk() { rm -f "$WORK/full/filler"; }

for kind in write-locked exclusively-locked read-only-file read-only-folder; do
  for ((t = 0; t < TRIALS; t++)); do
    dir="$WORK/$kind-$t"
    seed "$dir"
    case $kind in
      write-locked) faulted "$dir" write_lock unlock ;;
      exclusively-locked) faulted "$dir" exclusive_lock unlock ;;
      read-only-file) faulted "$dir" read_only_file writable_file nobody ;;
      read-only-folder) faulted "$dir" read_only_folder writable_folder nobody ;;
    esac
    check "$dir"
    rm -rf "$dir"
  done
  report "$kind"
done

mkdir -p "$WORK/full"
for ((t = 0; t < TRIALS; t++)); do
  mount -t tmpfs -o size=1m tmpfs "$WORK/full"
  seed "$WORK/full/data"
  faulted "$WORK/full/data" fill_disk free_disk
  check "$WORK/full/data"
  umount "$WORK/full"
done
report full-disk

# Pairs on a fresh folder: both instances' writes land when the day's bookkeeping is stored
# once and the table holds both runs' first-start flag.
for ((t = 0; t < TRIALS; t++)); do
  dir="$WORK/pair-$t"
  mkdir -p "$dir"
  FRAMES_OVERRIDE=600 runner "$dir" 2027-01-02T10:00:00 &
  FRAMES_OVERRIDE=600 runner "$dir" 2027-01-02T10:00:00 &
  wait
  moved=$(find "$dir" -maxdepth 1 -name '*.damaged-*' | wc -l)
  first=$(sqlite3 -readonly "$dir/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'FirstAccess'" \
    2>/dev/null)
  day=$(sqlite3 -readonly "$dir/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'AccessDayNum'" \
    2>/dev/null)
  MOVED=$((MOVED + moved))
  [ "$first" = 0 ] && [ "$day" = 1 ] || UNWRITTEN=$((UNWRITTEN + 1))
  rm -rf "$dir"
done
report paired-start

printf 'all: %d trials, %d moved aside, %d stored values lost, %d runs whose writes did not land\n' \
  "$TOTAL_TRIALS" "$TOTAL_MOVED" "$TOTAL_LOST" "$TOTAL_UNWRITTEN"
[ $((TOTAL_MOVED + TOTAL_LOST + TOTAL_UNWRITTEN)) -eq 0 ]
