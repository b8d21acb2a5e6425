# Sourced by the scripts that run WinVELMAR on a virtual X screen (Xvfb).
# start_virtual_screen SIZE starts Xvfb on the display DISPLAY_NUMBER (by
# default the first free one from :99) and a window manager where there is
# one (without one the window does not take the keyboard), and exports
# DISPLAY; stop_virtual_screen ends both. wait_for_window prints the id of
# WinVELMAR's visible window once it shows (nothing when it does not).
start_virtual_screen() {
  vs_display=${DISPLAY_NUMBER:-99}
  while [ -z "${DISPLAY_NUMBER:-}" ] &&
    { [ -e "/tmp/.X11-unix/X$vs_display" ] || [ -e "/tmp/.X$vs_display-lock" ]; }; do
    vs_display=$((vs_display + 1))
  done
  Xvfb ":$vs_display" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
  vs_xvfb=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$vs_display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$vs_display"
  vs_wm=""
  if command -v openbox >/dev/null 2>&1; then
    openbox >/dev/null 2>&1 &
    vs_wm=$!
    sleep 0.5
  fi
}

stop_virtual_screen() {
  [ -n "${vs_wm:-}" ] && kill "$vs_wm" 2>/dev/null || true
  [ -n "${vs_xvfb:-}" ] && kill "$vs_xvfb" 2>/dev/null || true
}

wait_for_window() {
  local win=""
  for _ in $(seq 2000); do
    win=$(xdotool search --onlyvisible --name '^WinVELMAR' 2>/dev/null | head -1) || true
    [ -n "$win" ] && break
    sleep 0.005
  done
  echo "$win"
}
