#!/usr/bin/env bash
# The window under AddressSanitizer and UndefinedBehaviorSanitizer: builds the
# Qt parts and their tests with both into build-asan-gui/ (or $BUILD_DIR), runs
# the tests of the window, the frame and the program, then runs the program
# itself on a virtual screen (Xvfb) through every page with the keyboard, as a
# student would (an edited cell, a shock, a solve, copy, help, undo, Exit),
# and fails on any report of either sanitizer.
#   bash scripts/sanitize-gui.sh
# Set SKIP_BUILD=1 to use the build as it is, SKIP_TESTS=1 for the scripted run
# alone, DISPLAY_NUMBER=N to run on the
# virtual screen :N (by default the first free one from :99), SHOTS=folder to
# keep a screenshot of every step.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-asan-gui}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Memory that is Qt's or the system's to free (the file says which).
suppressions=suppressions=$(pwd)/scripts/lsan-qt.supp:print_suppressions=0
if [ "${SKIP_BUILD:-0}" != 1 ]; then
  BUILD_DIR=$BUILD_DIR bash scripts/build.sh -DWINVELMAR_SANITIZE=ON -DWINVELMAR_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug
fi
if [ "${SKIP_TESTS:-0}" != 1 ]; then
  # A test that fails on its own time limits (the sanitizers slow the window
  # down several times) is run again; a sanitizer's report fails the run.
  # Left out: tst_outputmenus, whose file dialogs lose the keyboard focus at
  # the sanitized build's pace (print, save and copy run in
  # tst_outputcommands); tst_vkexception runs apart, below.
  log="$BUILD_DIR/sanitize-gui-tests.log"
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" \
    --timeout 900 --repeat until-pass:3 -L 'window|frame|app' \
    -E '^(tst_outputmenus|tst_vkexception)$' 2>&1 | tee "$log"
  # Errors thrown by event handlers on purpose leave Qt's event copies behind
  # (scripts/lsan-qt.supp says why); the suppressions need full stacks.
  ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0 LSAN_OPTIONS=$suppressions \
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure \
    --timeout 900 -R '^tst_vkexception$' 2>&1 | tee -a "$log"
  if grep -E -q 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
    echo "sanitizer report in the tests (see $log)" >&2
    exit 1
  fi
fi

# The program itself, driven through every page.
program=$(cd "$BUILD_DIR/app" && pwd)/WinVELMAR
source scripts/virtual-screen.sh
start_virtual_screen 1366x768x24
work=$(mktemp -d)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  stop_virtual_screen
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step=0
# Sends keys to the focused window, lets the program work, keeps a screenshot.
keys() {
  xdotool key --delay 60 "$@"
  sleep "${PAUSE:-1}"
  step=$((step + 1))
  [ -n "${SHOTS:-}" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/step-$step.png"
  kill -0 "$app" 2>/dev/null || { echo "WinVELMAR ended at step $step ($*)" >&2; return 1; }
}
typed() {
  xdotool type --delay 60 -- "$1"
  sleep 0.3
}

mkdir -p "$work/home" "$work/temp"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" TEMP="$work/temp" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS=$suppressions "$program" >"$work/stdout" 2>"$work/stderr" &
app=$!
win=$(wait_for_window)
[ -n "$win" ] || { echo "the window did not show" >&2; cat "$work/stderr" >&2; exit 1; }
sleep 2
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
PAUSE=2 keys ctrl+Tab   # Data
# An entered cell, double-clicked as the page asks, and a new value.
xdotool mousemove --window "$win" 153 112 click --repeat 2 --delay 80 1
sleep 0.5
xdotool key ctrl+a
typed 12; keys Return
keys ctrl+Tab           # Tableau
keys ctrl+Tab           # Closure
keys ctrl+Tab           # Shocks: the first shock's editor is open
typed -10; keys Return
keys ctrl+Tab           # Solve
keys Tab                # from the methods to the Solve button
PAUSE=3 keys space      # solve
keys Return             # "Computation Successful": the Results page
keys ctrl+c             # the results to the clipboard
keys ctrl+Tab           # Updated Data
PAUSE=3 keys F1         # help on the page
keys alt+F4             # the help window closes
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
keys ctrl+z             # undo the solve
keys ctrl+q             # Exit: unsaved changes are asked about
# No: discard them (the question takes the keyboard once it shows).
for _ in $(seq 10); do
  kill -0 "$app" 2>/dev/null || break
  question=$(xdotool search --onlyvisible --name 'Confirm' 2>/dev/null | head -1) || true
  [ -n "$question" ] && xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
  xdotool key alt+n
  sleep 1
done
status=0
wait "$app" || status=$?
app=""
if grep -E -q 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr"; then
  cat "$work/stderr" >&2
  echo "sanitizer report in the scripted run" >&2
  exit 1
fi
if [ "$status" != 0 ]; then
  cat "$work/stderr" >&2
  echo "WinVELMAR ended with status $status" >&2
  exit 1
fi
echo "scripted run through every page: no sanitizer report ($step steps)"
