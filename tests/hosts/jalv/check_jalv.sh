#!/usr/bin/env bash
# VELMOR's LV2 plug-in in jalv, a JACK host, under a private jackd with the dummy driver: the values jalv's
# generic controls receive for the 90 parameters must be the start sound's.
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

# jalv's GTK host with its generic controls asks the plug-in for its values as it starts (patch:Get) and shows
# what the plug-in answers; -d prints that conversation. (jalv's console host shows 0 for every property: it
# reads nothing the plug-in sends.) It runs until its window closes: a few seconds here.
display=()
[ -n "${DISPLAY:-}" ] || display=(xvfb-run -a)
timeout 10 "${display[@]}" jalv.gtk3 -g -d -n velmor-check https://orvantix.example/plugins/velmor \
  > "$work/jalv.log" 2>&1
grep -q "## Plugin => UI" "$work/jalv.log" || fail "jalv heard nothing from the plug-in: $(tail -5 "$work/jalv.log")"
grep -q "a patch:Get" "$work/jalv.log" || fail "jalv asked for no values"

"$state_values" preset "Velmor Factory/Dance Bass" > "$work/start.tsv" || fail "no start sound"
# The last value the plug-in sent for each property.
awk '
  /^## / { from_plugin = ($0 ~ /Plugin => UI/) }
  from_plugin && /patch:property <https:\/\/orvantix.example\/plugins\/velmor:/ {
    property = $0; sub(/.*velmor:/, "", property); sub(/>.*/, "", property)
  }
  from_plugin && property != "" && /patch:value/ {
    value = $0; sub(/^[^"]*"/, "", value); sub(/".*/, "", value)
    last[property] = value; property = ""
  }
  END { for (p in last) print p "\t" last[p] }' "$work/jalv.log" > "$work/shown.tsv"
awk -F'\t' '
  FNR == NR { value[$1] = $4; next }
  ($1 in value) {
    matched++
    d = $2 - value[$1]; if (d < 0) d = -d
    if (d > 1e-4) { printf "jalv was told %s = %s, the plug-in plays %s\n", $1, $2, value[$1]; wrong++ }
  }
  END {
    if (matched != 90) { printf "jalv was told %d of the 90 parameters\n", matched; exit 1 }
    exit wrong > 0
  }' "$work/start.tsv" "$work/shown.tsv" || fail "the values jalv was told are not the plug-in's"
echo "jalv: all 90 values of the start sound reached its controls"
