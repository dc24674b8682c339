#!/usr/bin/env bash
# Runs a program on the SDL host in a virtual X display of 1024 x 768:
# under-xvfb.sh <program> [arguments...]. Exit 77 (skipped) where xvfb-run
# is not installed.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: $(basename "$1") in a display is skipped (install xvfb and xauth to run it)"
  exit 77
fi
# The check is about the display host: the headless host must not be chosen.
exec env -u QLM_HEADLESS SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1024x768x24" "$@"
