#!/usr/bin/env bash
# Runs a test program on an X display of its own: programs that run side by side would otherwise
# take the active window and the keyboard focus from each other, and a test's keys, shortcuts and
# file dialog would then go elsewhere. Xvfb picks a free display number itself (-displayfd) and
# writes it once it takes connections. Without Xvfb, or without a display to begin with (the
# program then works offscreen), the program runs as it is.
#
# On a loaded machine Xvfb can take many seconds to start, so the wait is by the clock
# (ZARV_DISPLAY_WAIT seconds, 60 unless set) and ends as soon as the server gives its number or
# exits. The number comes through a pipe: reading it waits for the line, and the end of the pipe
# says the server is gone.
set -u
if [[ -z ${DISPLAY:-} ]] || ! command -v Xvfb > /dev/null; then
  exec "$@"
fi
wait_seconds=${ZARV_DISPLAY_WAIT:-60}
work=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exec "$@"
mkfifo "$work/display" || exec "$@"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3> "$work/display" 2> "$work/log" &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -rf "$work"' EXIT
trap 'exit 143' TERM INT HUP
# The pipe opens once the server's side has it, which the shell starting Xvfb does first.
exec 4< "$work/display"
number=""
read -r -t "$wait_seconds" -u 4 number
answer=$?
exec 4<&-
if [[ $answer != 0 || ! $number =~ ^[0-9]+$ ]]; then
  if ((answer > 128)); then
    echo "own_display.sh: Xvfb (process $server) gave no display number in ${wait_seconds} s; stopped." >&2
  else
    # The pipe closed: the server is exiting.
    for _ in {1..50}; do
      kill -0 "$server" 2> /dev/null || break
      sleep 0.1
    done
    if kill -0 "$server" 2> /dev/null; then
      echo "own_display.sh: Xvfb (process $server) closed its display pipe without a number; stopped." >&2
    else
      wait "$server"
      echo "own_display.sh: Xvfb exited (status $?) before it gave a display number." >&2
    fi
  fi
  if [[ -s $work/log ]]; then
    echo "Xvfb's output:" >&2
    cat "$work/log" >&2
  else
    echo "Xvfb printed nothing." >&2
  fi
  exit 1
fi
DISPLAY=":$number" "$@"
