#!/usr/bin/env bash
# VELMOR in a real DAW: Ardour's headless Lua tool (ardour7-lua, dummy backend, a private home) hosts the built
# plug-in in one format, makes a session with a MIDI track, edits four parameters right after the instance is
# made, automates one, saves, reopens, exports and loads a factory preset through Ardour's preset interface.
# Every value Ardour reports is compared with the plug-in's own saved state (read back by the processor) and with
# what was set; the export must hold sound. A run of Ardour that hangs or dies before its step's verdict is tried
# once more; a wrong value fails at once.
#
#   check_ardour.sh LV2|VST3|VST ARTEFACTS_FOLDER VELMOR_STATE_VALUES
set -uo pipefail
format="$1"
artefacts="$(cd "$2" && pwd)"
state_values="$3"
here="$(cd "$(dirname "$0")" && pwd)"
preset_path="JX Tones/BELL 1"

work="$(mktemp -d /tmp/velmor-ardour-XXXXXX)"
# VELMOR_KEEP_SESSION=1 keeps the session and Ardour's logs for a look.
[ -n "${VELMOR_KEEP_SESSION:-}" ] && echo "session and logs in $work" || trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts" "$work/out"
cp "$here/check_notes.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"

fail() {
  echo "FAIL ($format): $*" >&2
  exit 1
}

# Ardour finds VST3 and VST2 plug-ins through its scanners' cache, which it takes only when it is newer than the
# plug-in; the copies are dated back so that a cache written in the same second counts.
scan() {
  LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "/usr/lib/ardour7/$1" -f -q "$2" || fail "Ardour's $1 refused $2"
}
case "$format" in
  VST3)
    mkdir -p "$HOME/.vst3"
    cp -r "$artefacts/VST3/VELMOR.vst3" "$HOME/.vst3/"
    find "$HOME/.vst3" -exec touch -d '1 minute ago' {} +
    scan ardour-vst3-scanner "$HOME/.vst3/VELMOR.vst3"
    plugin_id="$(grep -o 'uid="[^"]*"' "$XDG_CACHE_HOME"/ardour7/vst/*.v3i | head -1 | cut -d'"' -f2)"
    ;;
  VST)
    mkdir -p "$HOME/.vst"
    cp "$artefacts/VST/libVELMOR.so" "$HOME/.vst/"
    touch -d '1 minute ago' "$HOME/.vst/libVELMOR.so"
    export LXVST_PATH="$HOME/.vst"
    scan ardour-vst-scanner "$HOME/.vst/libVELMOR.so"
    plugin_id="$(grep -o ' id="[^"]*"' "$XDG_CACHE_HOME"/ardour7/vst/*.v2i | head -1 | cut -d'"' -f2)"
    ;;
  LV2)
    export LV2_PATH="$artefacts/LV2"
    plugin_id="https://orvantix.example/plugins/velmor"
    ;;
  *) fail "unknown format" ;;
esac
[ -n "$plugin_id" ] || fail "Ardour's scanner found no plug-in"

# The edits and the automated parameter, in the format's own units and names: VST3 and VST2 parameters are
# 0 to 1 under their names, LV2 properties are real values under their identifiers. LFO Waveform SAW UP is the
# fourth of six choices.
if [ "$format" = LV2 ]; then
  edits="vcf_res=0.55,rev_mix=0.33,lfo_wave=3,vcf_freq=0.4"
  automated="vcf_env=-0.5/0.5"
  column=4
else
  edits="VCF Resonance=0.55,Reverb Mix=0.33,LFO Waveform=0.6,VCF Cutoff=0.4"
  automated="VCF Env Depth=0.25/0.75"
  column=3
fi

run_step() {
  local step="$1" attempt log
  for attempt in 1 2; do
    log="$work/$step-$attempt.log"
    VELMOR_FORMAT="$format" VELMOR_PLUGIN_ID="$plugin_id" VELMOR_STEP="$step" VELMOR_SESSION_DIR="$work/session" \
      VELMOR_OUT="$work/out" VELMOR_EDITS="$edits" VELMOR_AUTOMATED="$automated" VELMOR_PRESET="$preset_label" \
      timeout 300 ardour7-lua "$here/velmor_session.lua" > "$log" 2>&1
    local status=$?
    if grep -q "^VERDICT ok" "$log"; then
      # Only the export's verdict comes before its session closes (Ardour 7.3 may die freeing the export).
      [ $status -eq 0 ] || [ "$step" = export ] || fail "$step: Ardour ended with status $status after the step"
      [ $status -eq 0 ] || echo "note ($format, export): Ardour ended with status $status as the session closed"
      return 0
    fi
    if grep -q "^VERDICT failed" "$log"; then
      cat "$log" >&2
      fail "$step: $(grep '^VERDICT failed' "$log")"
    fi
    echo "note ($format, $step): Ardour ended with status $status before the step's verdict; trying once more" >&2
    tail -5 "$log" >&2
    if [ "$step" = create ]; then rm -rf "$work/session"; fi
  done
  fail "$step: Ardour did not finish the step twice"
}

# The values a file holds, checked against the plug-in's own (IDENTIFIER NAME HOST REAL lines): every one of
# the 90 found and equal, but for one named to skip. The file holds what a host reports ("NAME<TAB>VALUE"
# lines) or is itself the plug-in's own.
compare() {
  local what="$1" reported="$2" expected="$3" skip="${4:-}"
  awk -F'\t' -v column="$column" -v what="$what" -v skip="$skip" '
    FNR == NR { value[$1] = $column; value[$2] = $column; next }
    $1 == skip || (NF == 4 && $2 == skip) { matched++; next }
    NF == 4 { $2 = $column }
    ($1 in value) {
      matched++
      d = $2 - value[$1]; if (d < 0) d = -d
      if (d > 1e-4) { printf "%s: %s is %s, the plug-in holds %s\n", what, $1, $2, value[$1]; wrong++ }
    }
    END {
      if (matched != 90) { printf "%s: %d of the 90 parameters found\n", what, matched; exit 1 }
      exit wrong > 0
    }' "$expected" "$reported" || fail "$what"
}

# What the host reports against the plug-in's own values. Ardour keeps no value of an LV2 plug-in's
# properties but those it set itself (it shows 0 for the others, and ignores the values the plug-in reports):
# there the plug-in's own state stands for it, and the count of agreeing values is only told.
host_compare() {
  if [ "$format" = LV2 ]; then
    echo "note (LV2): $1: $(awk -F'\t' 'FNR == NR { v[$1] = $4; next } ($1 in v) && ($2 - v[$1] < 1e-4) && (v[$1] - $2 < 1e-4) { n++ } END { print n + 0 }' "$3" "$2") of 90 values Ardour shows agree with the plug-in's"
  else
    compare "$@"
  fi
}

# The four edits, as set.
check_edits() {
  local what="$1" reported="$2"
  echo "$edits" | tr ',' '\n' | while IFS='=' read -r name value; do
    awk -F'\t' -v name="$name" -v value="$value" -v what="$what" '
      $1 == name { found = 1; d = $2 - value; if (d < 0) d = -d; if (d > 1e-4) { printf "%s: %s is %s, set to %s\n", what, name, $2, value; exit 1 } }
      END { if (! found) { printf "%s: no %s\n", what, name; exit 1 } }' "$reported" || exit 1
  done || fail "$what: an edit was lost"
}

# The automated parameter, as the host reports it, lies within its automation's two points.
within_automation() {
  local what="$1" reported="$2" name="${automated%%=*}" points="${automated#*=}"
  awk -F'\t' -v name="$name" -v lo="${points%%/*}" -v hi="${points#*/}" -v what="$what" '
    $1 == name { found = 1; if ($2 < lo - 1e-4 || $2 > hi + 1e-4) { printf "%s: %s is %s, outside its automation %s to %s\n", what, name, $2, lo, hi; exit 1 } }
    END { if (! found) { printf "%s: no %s\n", what, name; exit 1 } }' "$reported" || fail "$what: the automation"
}

# What Ardour saved of the plug-in's own state in a snapshot of the session (velmor, reopened, preset).
saved_state() {
  local session="$work/session/$1.ardour"
  if [ "$format" = LV2 ]; then
    local folder
    folder="$(sed -n 's/.*<lv2 [^>]*state-dir="\([^"]*\)".*/\1/p' "$session" | head -1)"
    [ -n "$folder" ] || return 1
    sed -n 's/.*:StateString> "\([^"]*\)".*/\1/p' "$work"/session/plugins/*/"$folder"/state.ttl > "$work/state.txt"
    "$state_values" juce-base64 "$work/state.txt"
  else
    sed -n 's:.*<chunk[^>]*>\([^<]*\)</chunk>.*:\1:p' "$session" | head -1 | base64 -d > "$work/state.bin"
    "$state_values" state "$work/state.bin"
  fi
}

preset_label=""
run_step create
check_edits "edited at once" "$work/out/edited-at-once.tsv"
check_edits "before saving" "$work/out/before-save.tsv"
saved_state velmor > "$work/saved.tsv" || fail "no state of the plug-in in the saved session"
host_compare "before saving, against the saved state" "$work/out/before-save.tsv" "$work/saved.tsv"
awk -F'\t' -v c="$column" '{ print $1 "\t" $c; print $2 "\t" $c }' "$work/saved.tsv" > "$work/saved-by-name.tsv"
check_edits "the saved state" "$work/saved-by-name.tsv"

# The preset's label as Ardour lists it: the host program's name.
preset_label="$("$state_values" program-name "$preset_path" "$format")" || fail "no program for $preset_path"
run_step reopen
run_step export
# The automated parameter plays its automation from where the transport stands when it is read, which a
# busy machine moves: it is checked within the automation's range instead.
host_compare "reopened, at once" "$work/out/reopened-at-once.tsv" "$work/saved.tsv" "${automated%%=*}"
host_compare "reopened, two seconds later" "$work/out/reopened-later.tsv" "$work/saved.tsv" "${automated%%=*}"
within_automation "reopened, at once" "$work/out/reopened-at-once.tsv"
saved_state reopened > "$work/reopened.tsv" || fail "no state of the plug-in in the reopened session"
compare "the plug-in's own state after reopening, against the saved one" "$work/reopened.tsv" "$work/saved.tsv" \
  "${automated%%=*}"
grep -q "points	2" "$work/out/automation.tsv" && grep -q "state	true" "$work/out/automation.tsv" ||
  fail "the automation did not come back: $(cat "$work/out/automation.tsv")"
peak="$("$state_values" peak "$work/out/velmor-export.wav")" || fail "no export"
awk -v p="$peak" 'BEGIN { exit ! (p > 0.01) }' || fail "the export is silent (peak $peak)"
"$state_values" preset "$preset_path" > "$work/preset-values.tsv" || fail "no preset $preset_path"
# The automated parameter plays its automation, whatever a preset holds.
host_compare "after loading \"$preset_label\" through Ardour" "$work/out/preset.tsv" "$work/preset-values.tsv" \
  "${automated%%=*}"
saved_state preset > "$work/after-preset.tsv" || fail "no state of the plug-in after the preset"
compare "the plug-in's own state after loading \"$preset_label\"" "$work/after-preset.tsv" "$work/preset-values.tsv" \
  "${automated%%=*}"
echo "Ardour, $format: the edits, the saved state, the reopened session, the automation, the export (peak $peak) and the preset \"$preset_label\" agree"
