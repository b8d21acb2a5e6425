#!/usr/bin/env bash
# Measures how long WinVELMAR takes to show its window, and to end after Exit,
# with a writable and with a read-only debug log folder. Runs the built program
# on a virtual X screen (Xvfb) and prints, for each folder, the times of every
# run and their median in milliseconds, and whether every run wrote its
# "Program End." to the log. A last set of runs starts the program from a
# shell that ends at once, as a desktop's launcher may: it prints when the
# process ended (its state in /proc) and when its new parent collected it,
# which is when a process list stops showing it.
#   bash scripts/measure-log-start.sh            (RUNS=5 by default)
# Set SKIP_BUILD=1 to use the program as built, DISPLAY_NUMBER=N to run on the
# virtual screen :N (by default the first free one from :99).
# As root, permissions do not stop writing; the read-only folder is then a
# read-only bind mount in a private mount namespace (unshare), and both
# folders are measured that way so that the runs compare.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${RUNS:-5}
if [ "${SKIP_BUILD:-0}" != 1 ]; then
  BUILD_DIR=$BUILD_DIR bash scripts/build.sh >/dev/null
fi
program=$(cd "$BUILD_DIR/app" && pwd)/WinVELMAR
[ -x "$program" ] || { echo "no $program" >&2; exit 1; }

source scripts/virtual-screen.sh
start_virtual_screen 1280x1024x24
work=$(mktemp -d)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  stop_virtual_screen
  wait 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }

# One run with TEMP=$1: prints "<window shown> <ended after Exit>" in ms.
run_once() {
  local temp=$1 readonly=$2 t0 t1 t2 win
  local launch=("$program")
  if [ "$(id -u)" = 0 ]; then
    local ro="mount --bind '$temp/VKDebugInfo' '$temp/VKDebugInfo'"
    [ "$readonly" = 1 ] && ro="$ro && mount -o remount,ro,bind '$temp/VKDebugInfo'"
    launch=(unshare -m sh -c "$ro && exec '$program'")
  fi
  t0=$(now_ms)
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" TEMP="$temp" QT_QPA_PLATFORM=xcb \
    "${launch[@]}" >/dev/null 2>"$work/stderr" &
  app=$!
  win=$(wait_for_window)
  t1=$(now_ms)
  [ -n "$win" ] || { echo "the window did not show" >&2; exit 1; }
  sleep 0.5 # let it settle before Exit
  xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
  t2=$(now_ms)
  xdotool key alt+x
  wait "$app" || true
  app=""
  echo "$((t1 - t0)) $(($(now_ms) - t2))"
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

for mode in writable read-only; do
  temp="$work/$mode"
  mkdir -p "$temp/VKDebugInfo" "$work/home"
  readonly=0
  if [ "$mode" = read-only ]; then
    readonly=1
    [ "$(id -u)" = 0 ] || chmod a-w "$temp/VKDebugInfo"
  fi
  shown=()
  ended=()
  for _ in $(seq "$RUNS"); do
    read -r s e < <(run_once "$temp" "$readonly")
    shown+=("$s")
    ended+=("$e")
  done
  printf '%-10s window shown after %5s ms (median; runs: %s), ended %5s ms after Exit (runs: %s)\n' \
    "$mode:" "$(printf '%s\n' "${shown[@]}" | median)" "${shown[*]}" \
    "$(printf '%s\n' "${ended[@]}" | median)" "${ended[*]}"
  if [ "$mode" = read-only ]; then
    echo "  standard error of the last run: $(cat "$work/stderr")"
  else
    echo "  \"Program End.\" in the log: $(cat "$temp"/VKDebugInfo/DEBUG_*.log | grep -c 'Program End\.') of $RUNS runs"
  fi
done

# One run from a shell that has ended: prints "<ended> <collected>", both in
# ms after Exit.
run_orphaned() {
  local temp=$1 pid t2 win ended="" state
  (
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" TEMP="$temp" QT_QPA_PLATFORM=xcb \
      "$program" >/dev/null 2>&1 &
    echo $! >"$work/pid"
  )
  pid=$(cat "$work/pid")
  win=$(wait_for_window)
  [ -n "$win" ] || { echo "the window did not show" >&2; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
  t2=$(now_ms)
  xdotool key alt+x
  while [ -e "/proc/$pid" ]; do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || state=""
    if [ -z "$ended" ] && [ "$state" = Z ]; then
      ended=$(($(now_ms) - t2))
    fi
    sleep 0.005
  done
  echo "${ended:-$(($(now_ms) - t2))} $(($(now_ms) - t2))"
}

ended=()
collected=()
for _ in $(seq "$RUNS"); do
  read -r e c < <(run_orphaned "$work/writable")
  ended+=("$e")
  collected+=("$c")
done
printf '%-10s ended %5s ms after Exit (median; runs: %s), collected by its new parent after %5s ms (runs: %s)\n' \
  "orphaned:" "$(printf '%s\n' "${ended[@]}" | median)" "${ended[*]}" \
  "$(printf '%s\n' "${collected[@]}" | median)" "${collected[*]}"
