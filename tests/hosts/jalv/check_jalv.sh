#!/usr/bin/env bash
# VELMOR's LV2 plug-in in jalv, a JACK host, under a private jackd with the dummy driver: the values jalv's
# console shows for the 90 parameters after the plug-in had time to report them must be the start sound's.
#
#   check_jalv.sh ARTEFACTS_FOLDER VELMOR_STATE_VALUES
set -uo pipefail
artefacts="$(cd "$1" && pwd)"
state_values="$2"

work="$(mktemp -d /tmp/velmor-jalv-XXXXXX)"
export JACK_DEFAULT_SERVER="velmor-check-$$" LV2_PATH="$artefacts/LV2" HOME="$work"
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
jackd_pid=$!
trap 'kill "$jackd_pid" 2> /dev/null; wait "$jackd_pid" 2> /dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL (jalv): $*" >&2
  exit 1
}

for _ in $(seq 50); do
  jack_lsp > /dev/null 2>&1 && break
  sleep 0.2
done
jack_lsp > /dev/null 2>&1 || fail "jackd did not start: $(cat "$work/jackd.log")"

# jalv reads console commands from its input: the controls two seconds after the instance was made.
(sleep 2; echo controls; sleep 1) | timeout 60 jalv -n velmor-check https://orvantix.example/plugins/velmor \
  > "$work/jalv.log" 2>&1
grep -q "velmor_poly = " "$work/jalv.log" || fail "jalv showed no controls: $(tail -5 "$work/jalv.log")"

"$state_values" preset "Velmor Factory/Dance Bass" > "$work/start.tsv" || fail "no start sound"
sed -n 's/^\(> \)\{0,1\}velmor_\([a-z0-9_]*\) = \(.*\)$/\2\t\3/p' "$work/jalv.log" > "$work/shown.tsv"
awk -F'\t' '
  FNR == NR { value[$1] = $4; next }
  ($1 in value) {
    matched++
    d = $2 - value[$1]; if (d < 0) d = -d
    if (d > 1e-4) { printf "jalv shows %s = %s, the plug-in plays %s\n", $1, $2, value[$1]; wrong++ }
  }
  END {
    if (matched != 90) { printf "jalv showed %d of the 90 parameters\n", matched; exit 1 }
    exit wrong > 0
  }' "$work/start.tsv" "$work/shown.tsv" || fail "the values jalv shows are not the plug-in's"
echo "jalv: all 90 values of the start sound shown"
