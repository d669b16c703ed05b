#!/usr/bin/env bash
# The Standalone on a private jackd with the dummy driver: started with no saved device it opens JACK, shows
# up as the client VELMOR with its audio outputs connected to the server's playback, and a JACK MIDI input;
# a note played into that input sounds at its outputs; Ctrl+Q quits it and the device it used is kept; a saved
# choice of another device then wins over the running server.
#
#   check_standalone_jack.sh STANDALONE_APP JACK_PROBE
set -uo pipefail
app="$1"
probe="$2"

# A window needs a display: a virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

work="$(mktemp -d /tmp/velmor-standalone-XXXXXX)"
export JACK_DEFAULT_SERVER="velmor-standalone-$$" HOME="$work" VELMOR_LIBRARY_DIR="$work/library"
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
jackd_pid=$!
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null && wait "$app_pid" 2> /dev/null
  kill "$jackd_pid" 2> /dev/null
  wait "$jackd_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL (Standalone on JACK): $*" >&2
  exit 1
}

# Waits up to 20 s for a port to be listed by the server.
wait_for_port() {
  for _ in $(seq 100); do
    jack_lsp 2> /dev/null | grep -qxF "$1" && return 0
    sleep 0.2
  done
  return 1
}

for _ in $(seq 50); do
  jack_lsp > /dev/null 2>&1 && break
  sleep 0.2
done
jack_lsp > /dev/null 2>&1 || fail "jackd did not start: $(cat "$work/jackd.log")"

"$app" > "$work/app.log" 2>&1 &
app_pid=$!
for port in VELMOR:out_1 VELMOR:out_2 "VELMOR MIDI:midi_in"; do
  wait_for_port "$port" || fail "no port $port: $(jack_lsp 2>&1 | tr '\n' ' '); app: $(tail -5 "$work/app.log")"
done
jack_lsp -c VELMOR:out_1 | grep -qx '   system:playback_1' || fail "VELMOR:out_1 is not connected to the playback"
jack_lsp -c VELMOR:out_2 | grep -qx '   system:playback_2' || fail "VELMOR:out_2 is not connected to the playback"
jack_lsp -t "VELMOR MIDI:midi_in" | grep -q midi || fail "VELMOR MIDI:midi_in is no MIDI port"

"$probe" "VELMOR MIDI:midi_in" VELMOR:out_1 VELMOR:out_2 || fail "a note through JACK MIDI was not heard"

# Ctrl+Q in the app's window quits it, and it keeps JACK as its device.
window="$(timeout 20 xdotool search --sync --name '^VELMOR$' 2> /dev/null | head -1)"
[ -n "$window" ] || fail "no window named VELMOR"
xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 50); do
  kill -0 "$app_pid" 2> /dev/null || break
  sleep 0.2
done
kill -0 "$app_pid" 2> /dev/null && fail "Ctrl+Q did not quit the app"
wait "$app_pid"
app_pid=""
settings="$work/.config/VELMOR.settings"
grep -q 'deviceType="JACK"' "$settings" || fail "the app did not keep JACK as its device: $(cat "$settings")"

# A saved device of another kind wins over the running server: the app starts without a JACK client.
sed -i 's/deviceType="JACK"[^/>]*/deviceType="ALSA"/' "$settings"
"$app" > "$work/app2.log" 2>&1 &
app_pid=$!
timeout 20 xdotool search --sync --name '^VELMOR$' > /dev/null 2>&1 || fail "the app with a saved ALSA device showed no window"
sleep 2
kill -0 "$app_pid" 2> /dev/null || fail "the app with a saved ALSA device ended: $(tail -5 "$work/app2.log")"
jack_lsp | grep -q '^VELMOR' && fail "the app opened JACK although ALSA was its saved device"
echo "Standalone on JACK: client VELMOR with its outputs at the playback and a MIDI input; a note played"\
  "through JACK MIDI sounds; Ctrl+Q quits; a saved device wins"
