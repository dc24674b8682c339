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

mkdir -p "$out"
exec "$(dirname "$0")/../support/under-xvfb.sh" "$check" "$out"
