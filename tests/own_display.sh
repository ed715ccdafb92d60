#!/usr/bin/env bash
# Runs a test program on an X display of its own: programs that run side by side would otherwise
# take the active window and the keyboard focus from each other, and a test's keys, shortcuts and
# file dialog would then go elsewhere. Xvfb picks a free display number itself (-displayfd) and
# writes it once it takes connections. Without Xvfb, or without a display to begin with (the
# program then works offscreen), the program runs as it is.
set -u
if [[ -z ${DISPLAY:-} ]] || ! command -v Xvfb > /dev/null; then
  exec "$@"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exec "$@"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3> "$work/display" 2> "$work/log" &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -rf "$work"' EXIT
trap 'exit 143' TERM INT HUP
for _ in $(seq 1000); do
  [[ -s $work/display ]] && break
  kill -0 "$server" 2> /dev/null || break
  sleep 0.01
done
if [[ ! -s $work/display ]]; then
  echo "own_display.sh: Xvfb did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")" "$@"
