#!/usr/bin/env bash
# Measures how long WinVELMAR takes to show its window in English (no
# translation loaded) and in Spanish (the program's, Qt's and the help
# window's translations loaded), on a virtual X screen (Xvfb). The two start
# in turn, RUNS times each; prints every run and the medians in milliseconds,
# and the Spanish median as a percentage of the English one.
#   bash scripts/measure-language-start.sh       (RUNS=11 by default)
# Set SKIP_BUILD=1 to use the program as built, DISPLAY_NUMBER to choose the
# virtual screen's number (default: the first free from 99).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${RUNS:-11}
if [ "${SKIP_BUILD:-0}" != 1 ]; then
  BUILD_DIR=$BUILD_DIR bash scripts/build.sh >/dev/null
fi
program=$(cd "$BUILD_DIR/app" && pwd)/WinVELMAR
[ -x "$program" ] || { echo "no $program" >&2; exit 1; }
[ -f "$BUILD_DIR/app/translations/winvelmar_es.qm" ] || { echo "no Spanish translation" >&2; exit 1; }

display=${DISPLAY_NUMBER:-99}
if [ -z "${DISPLAY_NUMBER:-}" ]; then
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
fi
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb :$display did not start" >&2; exit 1; }
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

now_ms() { date +%s%3N; }

# One start with LANG=$1: prints the milliseconds until the window shows.
# A start that cannot reach the screen at all (a loaded machine's X server
# now and then refuses a connection) is tried again, up to three times.
run_once() {
  local t0 t1 win attempt
  for attempt in 1 2 3; do
    t0=$(now_ms)
    LANG=$1 LANGUAGE="" LC_ALL="" LC_MESSAGES="" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
      TEMP="$work" QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>"$work/stderr" &
    app=$!
    win=""
    for _ in $(seq 4000); do
      win=$(xdotool search --onlyvisible --name '^WinVELMAR' 2>/dev/null | head -1) || true
      [ -n "$win" ] && break
      kill -0 "$app" 2>/dev/null || break
      sleep 0.002
    done
    t1=$(now_ms)
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
    sleep 0.3 # the screen lets the window go before the next start
    if [ -n "$win" ]; then
      echo "$((t1 - t0))"
      return
    fi
    grep -q 'could not connect to display' "$work/stderr" || break
  done
  echo "the window did not show: $(cat "$work/stderr")" >&2
  exit 1
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

mkdir -p "$work/home"
run_once en_US.UTF-8 >/dev/null # warm-up: the files in the page cache
run_once es_ES.UTF-8 >/dev/null
english=()
spanish=()
for _ in $(seq "$RUNS"); do
  english+=("$(run_once en_US.UTF-8)")
  spanish+=("$(run_once es_ES.UTF-8)")
done
en=$(printf '%s\n' "${english[@]}" | median)
es=$(printf '%s\n' "${spanish[@]}" | median)
printf 'English (no translation): window shown after %5s ms (median; runs: %s)\n' "$en" "${english[*]}"
printf 'Spanish (translated):     window shown after %5s ms (median; runs: %s)\n' "$es" "${spanish[*]}"
printf 'Spanish / English: %s %%\n' "$(awk -v a="$es" -v b="$en" 'BEGIN {printf "%.0f", 100 * a / b}')"
