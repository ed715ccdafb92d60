#!/usr/bin/env bash
# Tries own_display.sh with a stand-in Xvfb that starts late, exits at once or never gives its
# display number: the program runs on the display the server names, however late; a server that
# fails is named with its output and the program does not run; the server is stopped afterwards.
set -u
script=$(cd "$(dirname "$0")" && pwd)/own_display.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/own-display-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
real_sleep=$(type -P sleep)
failures=0

mkdir "$work/bin"
# The stand-in: FAKE_MODE "ready" writes display 42 to the -displayfd descriptor after FAKE_DELAY
# seconds and then serves until stopped, "exit" prints a complaint and exits with 3, "hang" never
# gives a number.
cat > "$work/bin/Xvfb" << EOF
#!/usr/bin/env bash
while [[ \$# -gt 0 && \$1 != -displayfd ]]; do shift; done
fd=\$2
echo \$\$ > "$work/server.pid"
case \$FAKE_MODE in
  ready) "$real_sleep" "\${FAKE_DELAY:-0}"; echo 42 >&"\$fd"; exec "$real_sleep" 1000 ;;
  exit) echo "fake Xvfb: no screens found" >&2; exit 3 ;;
  hang) exec "$real_sleep" 1000 ;;
esac
EOF
chmod +x "$work/bin/Xvfb"
# Short waits of the script that return at once (a shell function the script's shell takes from
# the environment): a wait counted in them is over long before a late server is ready, one by the
# clock is not.
instant_sleep='BASH_FUNC_sleep%%=() { :; }'

fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

# run NAME ENV... : runs the script on a program that prints its display and exits
# with 7; sets out, err, status and seconds.
run() {
  local name=$1
  shift
  rm -f "$work/server.pid" "$work/ran"
  local start=$SECONDS
  env "$@" PATH="$work/bin:$PATH" bash "$script" bash -c "touch '$work/ran'; echo \"\${DISPLAY:-none}\"; exit 7" \
    > "$work/$name.out" 2> "$work/$name.err"
  status=$?
  seconds=$((SECONDS - start))
  out=$(cat "$work/$name.out")
  err=$(cat "$work/$name.err")
  if [[ -s $work/server.pid ]] && kill -0 "$(cat "$work/server.pid")" 2> /dev/null; then
    fail "$name: the server is still running"
    kill "$(cat "$work/server.pid")"
  fi
}

expect() { # NAME CONDITION-TEXT: fails with the run's output when the condition is false
  echo "$1: status $status, ${seconds} s, output [$out], errors [$err]" >&2
  fail "$1"
}

for delay in 0 5; do
  name="ready after ${delay} s"
  run ready "$instant_sleep" DISPLAY=:fake FAKE_MODE=ready FAKE_DELAY=$delay
  [[ $status == 7 && $out == ":42" ]] || expect "$name: the program runs on :42 with its status"
done

run exit DISPLAY=:fake FAKE_MODE=exit
[[ $status == 1 && ! -e $work/ran ]] || expect "a server that exits: no program run"
[[ $err == *"exited (status 3)"* && $err == *"fake Xvfb: no screens found"* ]] ||
  expect "a server that exits: its status and its output named"
((seconds < 30)) || expect "a server that exits: no wait for the whole time"

run hang DISPLAY=:fake FAKE_MODE=hang ZARV_DISPLAY_WAIT=2
[[ $status == 1 && ! -e $work/ran ]] || expect "a server that never answers: no program run"
[[ $err == *"no display number in 2 s"* && $err == *"Xvfb printed nothing"* ]] ||
  expect "a server that never answers: the wait named"

run none -u DISPLAY FAKE_MODE=hang
[[ $status == 7 && $out == "none" && ! -e $work/server.pid ]] ||
  expect "no display to begin with: the program runs as it is"

if ((failures)); then
  echo "$failures check(s) of own_display.sh failed" >&2
  exit 1
fi
echo "own_display.sh: all checks passed"
