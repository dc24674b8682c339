#!/usr/bin/env bash
# Checks the SDL host: first that the window system refuses to start without
# a display and says so, then, in a virtual X display, the check program.
# Exit 77 (skipped) after the first part where xvfb-run is not installed.
set -euo pipefail
check=$1
out=$2

said=$(env -u QLM_HEADLESS -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$check" --without-display 2>&1) || {
  echo "$said"
  echo "FAILED: without a display"
  exit 1
}
for expected in "no display could be opened" "wAppl: Cannot Get HAB"; do
  if ! grep -qF "$expected" <<<"$said"; then
    echo "$said"
    echo "FAILED: without a display the program does not say \"$expected\""
    exit 1
  fi
done
echo "ok: without a display the window system does not start and the program says so"

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: the SDL host check in a display is skipped (install xvfb and xauth to run it)"
  exit 77
fi
mkdir -p "$out"
# The check is about the display host: the headless host must not be chosen.
exec env -u QLM_HEADLESS SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1024x768x24" "$check" "$out"
