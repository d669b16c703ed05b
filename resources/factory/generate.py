#!/usr/bin/env python3
"""Writes resources/FactoryPresets.txt, the factory preset table, from the designs in this folder.

    python3 resources/factory/generate.py [--velmor PATH] [--match-levels AUDIT.tsv [--target LUFS]]

Sources (all in this folder):
  velmor_factory_1.txt  the first 104 "Velmor Factory" presets (the table starts with them)
  jx_tones.txt          the 368 "JX Tones", as tone parameters of the hardware
  juno_tones.txt        the 184 "Juno Tones"
  velmor_factory_2.txt  the last 64 "Velmor Factory" presets (the table ends with them)
  levels.txt            the master volume of every preset, set by level matching
A design line is  NAME | CATEGORY | TOKENS  where a token is ID=VALUE, @RECIPE (the tokens of a
"recipe NAME: TOKENS" line of any design file, expanded in place) or a shorthand:
  env1=A/D/S/R, env2=A/D/S/R, env=A/D/S/R (both envelopes) for the four envelope values.
Later tokens override earlier ones. A line "= LINE" is a table line taken as it stands.

"JX Tones" designs name the hardware's tone parameters (JX_FIELDS below). The script assembles
each tone's 59 bytes, writes every tone as a full-tone message into jx_tones.syx, and converts
that dump with `velmor syx-tones`, which runs the importer's own conversion; the preset is the
converted tone with `poly` 16 and the master volume of levels.txt.

`velmor show --init` supplies the parameter identifiers and defaults. A line lists, in table
order, every parameter whose value (to four decimals) differs from its default.

With --match-levels the script first reads an audit table written by `velmor audit` and sets the
master volume of every preset that is not a fixed line so that its loudness lies halfway between
the quietest and the loudest fixed line (master scales the level by 40·log10 dB), then writes
levels.txt.
"""

import argparse
import math
import os
import subprocess
import sys

import neighbours

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TABLE = os.path.join(ROOT, "resources", "FactoryPresets.txt")
SYX = os.path.join(HERE, "jx_tones.syx")
LEVELS = os.path.join(HERE, "levels.txt")

CATEGORIES = ["Bass", "Lead", "Pad", "Strings", "Brass", "Keys", "Poly", "Pluck", "Bell", "Arp", "FX"]
SECTIONS = [  # file, bank, count
    ("velmor_factory_1.txt", "Velmor Factory", 104),
    ("jx_tones.txt", "JX Tones", 368),
    ("juno_tones.txt", "Juno Tones", 184),
    ("velmor_factory_2.txt", "Velmor Factory", 64),
]
COUNTS = {
    "Velmor Factory": [26, 28, 12, 8, 13, 16, 14, 13, 9, 15, 14],
    "JX Tones": [51, 25, 42, 29, 20, 42, 69, 13, 42, 0, 35],
    "Juno Tones": [7, 21, 4, 19, 15, 34, 15, 13, 16, 0, 40],
}
NEVER_USED = {"arp_hold", "dly_ping", "rev_damp"}

# Fixed values of every "Juno Tones" preset, and what the instrument family has.
JUNO_FIXED = {"poly": 16, "drift": 0.15, "variance": 0.2, "vcf_drive": 0.15, "vca_dyn": 0, "warmth": 0}
JUNO_ALLOWED = set(JUNO_FIXED) | {
    "master", "bend_range", "bend_vcf", "mod_vib", "lfo_rate", "lfo_delay", "d1_range", "d1_wave", "d1_lfo",
    "pw", "pwm", "pwm_src", "mix_d1", "mix_sub", "mix_noise", "hpf", "boost", "vcf_freq", "vcf_res", "vcf_env",
    "vcf_lfo", "vcf_key", "vca_mode", "vca_level", "e1_a", "e1_d", "e1_s", "e1_r", "e2_a", "e2_d", "e2_s", "e2_r",
    "chorus"}
JUNO_CHOICES = {"d1_wave": {0, 1, 3}, "d1_range": {1, 2, 3}, "pwm_src": {0, 1}, "chorus": {0, 1, 2}}

# The JX tone parameters: byte offset, kind, and for choices the names of the values.
#   v: 0 … 127 (low 7 bits); k: a choice in bits 5 and 6; tune: semitones −12 … 12;
#   env: the sign and source of an envelope amount (+1, -1, +2, -2: ENV-1 or ENV-2, positive or
#   inverted); mode: the VCA mode bit.
RANGES = {"16": 0, "8": 1, "4": 2, "2": 3}
WAVES = {"noise": 0, "square": 1, "pulse": 2, "saw": 3}
JX_FIELDS = {
    "d1_range": (11, "k", RANGES), "d1_wave": (12, "k", WAVES), "d1_tune": (13, "tune", None),
    "d1_lfo": (14, "v", None), "d1_env": (15, "v", None),
    "d2_range": (16, "k", RANGES), "d2_wave": (17, "k", WAVES), "xmod": (18, "k", {"off": 0, "sync": 1, "xmod": 3}),
    "d2_tune": (19, "tune", None), "d2_fine": (20, "v", None), "d2_lfo": (21, "v", None), "d2_env": (22, "v", None),
    "dco_dyn": (26, "k", None), "dco_env": (27, "env", None),
    "mix_d1": (28, "v", None), "mix_d2": (29, "v", None), "mix_env": (30, "v", None), "mix_dyn": (31, "k", None),
    "mix_env_src": (32, "env", None),
    "hpf": (33, "k", None), "cutoff": (34, "v", None), "res": (35, "v", None), "vcf_lfo": (36, "v", None),
    "vcf_env": (37, "v", None), "vcf_key": (38, "v", None), "vcf_dyn": (39, "k", None), "vcf_env_src": (40, "env", None),
    "vca_level": (41, "v", None), "vca_dyn": (42, "k", None), "chorus": (43, "k", {"off": 0, "1": 1, "2": 2}),
    "lfo_wave": (44, "k", {"random": 0, "square": 1, "sine": 2}), "lfo_delay": (45, "v", None), "lfo_rate": (46, "v", None),
    "e1_a": (47, "v", None), "e1_d": (48, "v", None), "e1_s": (49, "v", None), "e1_r": (50, "v", None), "e1_key": (51, "v", None),
    "e2_a": (52, "v", None), "e2_d": (53, "v", None), "e2_s": (54, "v", None), "e2_r": (55, "v", None), "e2_key": (56, "v", None),
    "vca_mode": (58, "mode", {"env2": 0x40, "gate": 0}),
}
TUNE_TABLE = [-12, -12, -11, -10, -9, -8, -7, -7, -6, -5, -4, -3, -2, -1, 0, 0,
              0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 12]
ENV_FLAGS = {"+1": 0x60, "-1": 0x40, "+2": 0x20, "-2": 0x00}


class DesignError(Exception):
    pass


def fmt(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def find_velmor(given):
    if given:
        return given
    if os.environ.get("VELMOR"):
        return os.environ["VELMOR"]
    candidates = []
    for entry in os.listdir(ROOT):
        path = os.path.join(ROOT, entry, "tools", "velmor", "velmor")
        if entry.startswith("build") and os.access(path, os.X_OK):
            candidates.append((os.path.getmtime(path), path))
    if not candidates:
        raise DesignError("no velmor tool found: build it, or pass --velmor PATH")
    return max(candidates)[1]


def parameters(velmor):
    out = subprocess.run([velmor, "show", "--init"], check=True, capture_output=True, text=True).stdout
    ids, defaults = [], {}
    for line in out.splitlines():
        fields = line.split("\t")
        ids.append(fields[1])
        defaults[fields[1]] = float(fields[3])
    if len(ids) != 90:
        raise DesignError("velmor show --init listed %d parameters" % len(ids))
    return ids, defaults


def read_designs():
    """Recipes of all files, and per section the list of (name, category, tokens or fixed line)."""
    recipes, sections = {}, []
    for filename, bank, count in SECTIONS:
        entries = []
        with open(os.path.join(HERE, filename), encoding="ascii") as f:
            for number, raw in enumerate(f, 1):
                line = raw.strip()
                where = "%s:%d" % (filename, number)
                if not line or line.startswith("#"):
                    continue
                if line.startswith("recipe "):
                    name, _, tokens = line[len("recipe "):].partition(":")
                    recipes[name.strip()] = (tokens.split(), where)
                elif line.startswith("= "):
                    fixed = line[2:]
                    fields = fixed.split("|")
                    if len(fields) != 4 or fields[0] != bank:
                        raise DesignError("%s: a fixed line of bank %s needs four fields" % (where, bank))
                    entries.append({"name": fields[1], "category": fields[2], "fixed": fixed, "where": where})
                else:
                    fields = [x.strip() for x in line.split("|")]
                    if len(fields) != 3:
                        raise DesignError("%s: expected NAME | CATEGORY | TOKENS" % where)
                    entries.append({"name": fields[0], "category": fields[1], "tokens": fields[2].split(), "where": where})
        if len(entries) != count:
            raise DesignError("%s holds %d presets, not %d" % (filename, len(entries), count))
        sections.append((bank, entries))
    return recipes, sections


def expand(tokens, recipes, where, depth=0):
    """The tokens as an ordered list of (key, value text), recipes and shorthands expanded."""
    if depth > 8:
        raise DesignError("%s: recipes nest too deep" % where)
    result = []
    for token in tokens:
        if token.startswith("@"):
            if token[1:] not in recipes:
                raise DesignError("%s: unknown recipe %s" % (where, token))
            sub, subwhere = recipes[token[1:]]
            result += expand(sub, recipes, subwhere, depth + 1)
            continue
        key, eq, value = token.partition("=")
        if not eq:
            raise DesignError("%s: '%s' is not ID=VALUE" % (where, token))
        if key in ("env", "env1", "env2"):
            parts = value.split("/")
            if len(parts) != 4:
                raise DesignError("%s: %s needs A/D/S/R" % (where, key))
            for prefix in (["e1", "e2"] if key == "env" else ["e" + key[3]]):
                result += [(prefix + "_" + stage, v) for stage, v in zip("adsr", parts)]
        else:
            result.append((key, value))
    return result


def assignments(pairs, ids, where):
    values = {}
    for key, text in pairs:
        if key not in ids:
            raise DesignError("%s: unknown parameter %s" % (where, key))
        try:
            values[key] = float(text)
        except ValueError:
            raise DesignError("%s: %s=%s is not a number" % (where, key, text))
    return values


def tone_bytes(name, pairs, where):
    data = [0] * 59
    padded = name.ljust(10)
    if len(padded) > 10 or any(not (32 <= ord(c) <= 126) for c in padded):
        raise DesignError("%s: a tone name is at most 10 printable characters" % where)
    data[0:10] = [ord(c) for c in padded]
    for key, text in pairs:
        if key not in JX_FIELDS:
            raise DesignError("%s: unknown tone parameter %s" % (where, key))
        offset, kind, names = JX_FIELDS[key]
        if kind == "tune":
            semis = int(text)
            matches = [i for i, s in enumerate(TUNE_TABLE) if s == semis]
            if not matches:
                raise DesignError("%s: %s=%s is outside -12 … 12" % (where, key, text))
            data[offset] = min(matches, key=lambda i: abs(i - 16)) << 2
        elif kind == "env":
            if text not in ENV_FLAGS:
                raise DesignError("%s: %s takes +1, -1, +2 or -2" % (where, key))
            data[offset] = ENV_FLAGS[text]
        elif kind == "mode":
            data[offset] = names[text]
        elif kind == "k":
            k = names[text] if names else int(text)
            if not 0 <= k <= 3:
                raise DesignError("%s: %s=%s" % (where, key, text))
            data[offset] = k << 5
        else:
            v = int(text)
            if not 0 <= v <= 127:
                raise DesignError("%s: %s=%s is outside 0 … 127" % (where, key, text))
            data[offset] = v
    return data


def convert_tones(velmor, tones):
    """Writes the tones as one dump and converts it with the tool: per tone (name, values)."""
    with open(SYX, "wb") as f:
        for data in tones:
            f.write(bytes([0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01] + data + [0xF7]))
    out = subprocess.run([velmor, "syx-tones", SYX], check=True, capture_output=True, text=True).stdout
    converted = []
    for line in out.splitlines():
        name, _category, values = line.split("\t")
        converted.append((name, {k: float(v) for k, v in (item.split("=") for item in values.split(","))}))
    if len(converted) != len(tones):
        raise DesignError("the tool converted %d of %d tones" % (len(converted), len(tones)))
    return converted


def table_line(bank, name, category, values, ids, defaults):
    items = []
    for key in ids:
        if key in values and fmt(values[key]) != fmt(defaults[key]):
            items.append("%s=%s" % (key, fmt(values[key])))
    return "%s|%s|%s|%s" % (bank, name, category, ",".join(items))


def read_levels():
    levels = {}
    if os.path.exists(LEVELS):
        with open(LEVELS, encoding="ascii") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    key, value = line.rstrip("\n").rsplit("\t", 1)
                    levels[key] = float(value)
    return levels


def write_levels(levels, keys):
    with open(LEVELS, "w", encoding="ascii", newline="\n") as f:
        f.write("# Master volume per preset (BANK/NAME, tab, master), set by generate.py --match-levels.\n")
        for key in keys:
            if key in levels:
                f.write("%s\t%s\n" % (key, fmt(levels[key])))


def match_levels(audit_path, levels, fixed_keys, target=None):
    """New masters from an audit table: every preset that is not fixed meets the target (by default halfway
    between the quietest and the loudest fixed line)."""
    rows = []
    with open(audit_path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            rows.append(dict(zip(header, line.rstrip("\n").split("\t"))))
    fixed = [float(r["loudness_lufs"]) for r in rows if r["bank"] + "/" + r["name"] in fixed_keys]
    if target is None:
        if not fixed:
            raise DesignError("the audit table holds none of the fixed lines: give --target")
        target = (min(fixed) + max(fixed)) / 2
    for r in rows:
        key = r["bank"] + "/" + r["name"]
        loudness = float(r["loudness_lufs"])
        if key in fixed_keys or loudness < -100:
            continue
        master = float(r["master"]) * 10 ** ((target - loudness) / 40.0)
        levels[key] = min(1.0, max(0.05, master))
    print("levels matched to %.2f LUFS" % target)


def check(lines, ids):
    """The rules every shipped set keeps."""
    seen, used = {}, set()
    order = [bank for _, bank, count in SECTIONS for _ in range(count)]
    for position, line in enumerate(lines):
        bank, name, category, values = line.split("|")
        if bank != order[position]:
            raise DesignError("line %d belongs to %s, not %s" % (position + 1, bank, order[position]))
        if len(name) > 32 or any(not (32 <= ord(c) <= 126) for c in name):
            raise DesignError("%s/%s: names are at most 32 printable characters" % (bank, name))
        if (bank, name) in seen:
            raise DesignError("%s/%s: the name occurs twice" % (bank, name))
        seen[(bank, name)] = category
        items = values.split(",")
        if not 12 <= len(items) <= 52:
            raise DesignError("%s/%s: %d assignments" % (bank, name, len(items)))
        used |= {item.split("=")[0] for item in items}
    for bank, counts in COUNTS.items():
        actual = [sum(1 for (b, _), c in seen.items() if b == bank and c == cat) for cat in CATEGORIES]
        if actual != counts:
            raise DesignError("%s has %s per category, not %s" % (bank, actual, counts))
    if used & NEVER_USED or len(used) != 87:
        raise DesignError("the set uses %d identifiers; missing: %s; not wanted: %s"
                          % (len(used), sorted(set(ids) - used - NEVER_USED), sorted(used & NEVER_USED)))
    check_twins(lines)


def check_twins(lines):
    """No two presets lie within neighbours.TWIN_DISTANCE of each other (the audit's measure)."""
    params = neighbours.parameter_table()
    items = neighbours.parse_lines(params, lines)
    vectors = neighbours.vectors(params, items)
    twins = []
    for i in range(len(items)):
        for j in range(i + 1, len(items)):
            d = neighbours.distance(vectors[i], vectors[j])
            if d <= neighbours.TWIN_DISTANCE:
                twins.append("%s/%s and %s/%s (%.3f)" % (items[i]["bank"], items[i]["name"], items[j]["bank"],
                                                        items[j]["name"], d))
    if twins:
        raise DesignError("%d pairs of twins: %s" % (len(twins), "; ".join(twins[:10])))


def main():
    parser = argparse.ArgumentParser(description="Writes resources/FactoryPresets.txt from the designs.")
    parser.add_argument("--velmor", help="the velmor tool (default: the newest build*/tools/velmor/velmor)")
    parser.add_argument("--match-levels", metavar="AUDIT", help="set the masters from this audit table first")
    parser.add_argument("--target", type=float, metavar="LUFS",
                        help="the loudness to match (default: halfway between the fixed lines in the table)")
    args = parser.parse_args()

    velmor = find_velmor(args.velmor)
    ids, defaults = parameters(velmor)
    recipes, sections = read_designs()
    levels = read_levels()

    fixed_keys = {bank + "/" + e["name"] for bank, entries in sections for e in entries if "fixed" in e}
    if args.match_levels:
        match_levels(args.match_levels, levels, fixed_keys, args.target)

    # The JX tones first, converted in one run of the tool.
    tones, jx_pairs = [], {}
    for bank, entries in sections:
        for e in entries:
            if bank == "JX Tones" and "fixed" not in e:
                pairs = expand(e["tokens"], recipes, e["where"])
                tones.append(tone_bytes(e["name"], pairs, e["where"]))
    converted = iter(convert_tones(velmor, tones))

    lines, keys = [], []
    for bank, entries in sections:
        for e in entries:
            key = bank + "/" + e["name"]
            keys.append(key)
            if "fixed" in e:
                lines.append(e["fixed"])
                continue
            if bank == "JX Tones":
                name, values = next(converted)
                if name != e["name"]:
                    raise DesignError("%s: the tone came back as '%s'" % (e["where"], name))
                values["poly"] = 16
            else:
                values = assignments(expand(e["tokens"], recipes, e["where"]), ids, e["where"])
                if bank == "Juno Tones":
                    check_juno(values, e["where"])
            values["master"] = levels.get(key, values.get("master", defaults["master"]))
            lines.append(table_line(bank, e["name"], e["category"], values, ids, defaults))

    check(lines, ids)
    write_levels(levels, keys)
    with open(TABLE, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %d presets to %s" % (len(lines), os.path.relpath(TABLE, ROOT)))


def check_juno(values, where):
    for key, value in JUNO_FIXED.items():
        if values.get(key) != value:
            raise DesignError("%s: Juno tones keep %s=%s" % (where, key, fmt(value)))
    extra = set(values) - JUNO_ALLOWED
    if extra:
        raise DesignError("%s: the Juno family has no %s" % (where, ", ".join(sorted(extra))))
    for key, allowed in JUNO_CHOICES.items():
        if key in values and values[key] not in allowed:
            raise DesignError("%s: %s=%s is not on the instrument" % (where, key, fmt(values[key])))
    for stage in "adsr":
        if values.get("e1_" + stage) != values.get("e2_" + stage):
            raise DesignError("%s: the Juno family has one envelope (e1_%s and e2_%s differ)" % (where, stage, stage))


if __name__ == "__main__":
    try:
        main()
    except (DesignError, subprocess.CalledProcessError, OSError) as error:
        sys.exit("generate.py: %s" % error)
