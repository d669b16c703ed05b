#!/usr/bin/env python3
"""Reports how far apart the factory presets lie in their sound parameters.

    python3 resources/factory/neighbours.py [--below D] [--pairs N] [--features]

Reads resources/FactoryPresets.txt and the parameter table (source/params/ParamTable.cpp).
The distance of two presets is the sum over every parameter but the master volume of the absolute
difference of their values, each scaled to its range (the measure `velmor audit` applies). Prints
the lowest nearest-neighbour distances, their quartiles, the pairs within --below (default 1)
and, with --features, how many presets use each corner of the instrument.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TABLE = os.path.join(ROOT, "resources", "FactoryPresets.txt")
PARAMS = os.path.join(ROOT, "source", "params", "ParamTable.cpp")
TWIN_DISTANCE = 1.0  # at this distance or closer two presets are twins


def parameter_table():
    rows = []
    pattern = re.compile(r'\{ "(\w+)", "[^"]*", "[^"]*", \w, (-?[\d.]+)f?, (-?[\d.]+)f?, (-?[\d.]+)f?,')
    with open(PARAMS, encoding="utf-8") as f:
        for line in f:
            m = pattern.search(line)
            if m:
                rows.append((m.group(1), float(m.group(2)), float(m.group(3)), float(m.group(4))))
    if len(rows) != 90:
        sys.exit("neighbours.py: read %d parameters from the table" % len(rows))
    return rows


def parse_lines(params, lines):
    defaults = {p[0]: p[3] for p in params}
    result = []
    for line in lines:
        bank, name, category, values = line.rstrip("\n").split("|")
        v = dict(defaults)
        for item in values.split(","):
            if item:
                key, value = item.split("=")
                v[key] = float(value)
        result.append({"bank": bank, "name": name, "category": category, "values": v})
    return result


def presets(params):
    with open(TABLE, encoding="ascii") as f:
        return parse_lines(params, f.readlines())


def vectors(params, items):
    scaled = [(p[0], p[2] - p[1]) for p in params if p[0] != "master"]
    return [[p["values"][k] / span for k, span in scaled] for p in items]


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def quartiles(values):
    s = sorted(values)
    pick = lambda q: s[min(len(s) - 1, int(round(q * (len(s) - 1))))]
    return pick(0.0), pick(0.25), pick(0.5), pick(0.75), pick(1.0)


FEATURES = [  # label, test on the values
    ("wave SAW", lambda v: (v["mix_d1"] > 0 and v["d1_wave"] == 0) or (v["mix_d2"] > 0 and v["d2_wave"] == 0)),
    ("wave PULSE", lambda v: (v["mix_d1"] > 0 and v["d1_wave"] == 1) or (v["mix_d2"] > 0 and v["d2_wave"] == 1)),
    ("wave SQUARE", lambda v: (v["mix_d1"] > 0 and v["d1_wave"] == 2) or (v["mix_d2"] > 0 and v["d2_wave"] == 2)),
    ("wave SAW+PLS", lambda v: (v["mix_d1"] > 0 and v["d1_wave"] == 3) or (v["mix_d2"] > 0 and v["d2_wave"] == 3)),
    ("wave TRI", lambda v: (v["mix_d1"] > 0 and v["d1_wave"] == 4) or (v["mix_d2"] > 0 and v["d2_wave"] == 4)),
    ("wave NOISE", lambda v: (v["mix_d1"] > 0 and v["d1_wave"] == 5) or (v["mix_d2"] > 0 and v["d2_wave"] == 5)),
    ("xmod SYNC 1", lambda v: v["xmod"] == 1 and v["mix_d2"] > 0),
    ("xmod SYNC 2", lambda v: v["xmod"] == 2 and v["mix_d2"] > 0),
    ("xmod X-MOD", lambda v: v["xmod"] == 3),
    ("xmod RING", lambda v: v["xmod"] == 4 and v["mix_d2"] > 0),
    ("slope 24 dB", lambda v: v["vcf_slope"] == 0),
    ("slope 12 dB", lambda v: v["vcf_slope"] == 1),
    ("unison", lambda v: v["unison"] > 1),
    ("key POLY", lambda v: v["keymode"] == 0),
    ("key MONO", lambda v: v["keymode"] == 1),
    ("key LEGATO", lambda v: v["keymode"] == 2),
    ("portamento", lambda v: v["porta"] > 0),
    ("arp", lambda v: v["arp_on"] == 1),
    ("arp UP", lambda v: v["arp_on"] == 1 and v["arp_mode"] == 0),
    ("arp DOWN", lambda v: v["arp_on"] == 1 and v["arp_mode"] == 1),
    ("arp UP&DOWN", lambda v: v["arp_on"] == 1 and v["arp_mode"] == 2),
    ("arp RANDOM", lambda v: v["arp_on"] == 1 and v["arp_mode"] == 3),
    ("arp ORDER", lambda v: v["arp_on"] == 1 and v["arp_mode"] == 4),
    ("delay", lambda v: v["dly_on"] == 1 and v["dly_mix"] > 0),
    ("reverb", lambda v: v["rev_on"] == 1 and v["rev_mix"] > 0),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--below", type=float, default=TWIN_DISTANCE, help="list pairs at most this far apart")
    parser.add_argument("--pairs", type=int, default=60, help="list at most this many close pairs")
    parser.add_argument("--features", action="store_true")
    parser.add_argument("--bank", help="only pairs with a preset of this bank")
    args = parser.parse_args()

    params = parameter_table()
    items = presets(params)
    vec = vectors(params, items)
    n = len(items)
    nearest = [(1e9, -1)] * n
    close = []
    for i in range(n):
        for j in range(i + 1, n):
            d = distance(vec[i], vec[j])
            if d < nearest[i][0]:
                nearest[i] = (d, j)
            if d < nearest[j][0]:
                nearest[j] = (d, i)
            if d <= args.below:
                close.append((d, i, j))
    title = lambda i: "%s/%s" % (items[i]["bank"], items[i]["name"])
    close.sort()
    shown = [c for c in close if not args.bank or args.bank in (items[c[1]]["bank"], items[c[2]]["bank"])]
    for d, i, j in shown[:args.pairs]:
        print("%.3f  %-40s %s" % (d, title(i), title(j)))
    lowest = sorted(nearest)[:5]
    print("pairs within %.2f: %d; presets with a neighbour within it: %d" % (
        args.below, len(close), sum(1 for d, _ in nearest if d <= args.below)))
    print("lowest nearest distances: %s" % ", ".join("%.3f" % d for d, _ in lowest))
    print("nearest distance min %.3f, quartiles %.3f %.3f %.3f, max %.3f" % quartiles([d for d, _ in nearest]))
    if args.features:
        for label, test in FEATURES:
            per_bank = {}
            for p in items:
                if test(p["values"]):
                    per_bank[p["bank"]] = per_bank.get(p["bank"], 0) + 1
            print("%-14s %4d  %s" % (label, sum(per_bank.values()),
                                      ", ".join("%s %d" % kv for kv in sorted(per_bank.items()))))


if __name__ == "__main__":
    main()
