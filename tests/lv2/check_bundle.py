#!/usr/bin/env python3
"""Checks a Velloran.lv2 bundle as hosts read it: lv2_validate on its TTL files, lv2info (the
host library's own view: URI, ports, UI, state) and the three controls as the RDF says them.

    check_bundle.py <path to Velloran.lv2> [version]

Only the bundle given is seen (LV2_PATH names only its folder), so an installed copy cannot
stand in for it. Exits non-zero with every problem listed.
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

URI = "https://quillmere.example/plugins/velloran"
LV2 = "http://lv2plug.in/ns/lv2core#"
RDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#"
RDFS = "http://www.w3.org/2000/01/rdf-schema#"
ATOM = "http://lv2plug.in/ns/ext/atom#"

# name, range, default, the names of the steps (none: a plain integer control)
CONTROLS = [
    ("transpose", "Transpose", (-24, 24), 0, None),
    ("autoWalkSpeed", "Auto Walk Speed", (0, 5), 3, ["Whole", "Half", "Quarter", "8th", "16th", "32nd"]),
    ("autoWalkUnit", "Auto Walk Unit", (0, 2), 0, ["Straight", "Dotted", "Triplet"]),
]

# symbol, the types lv2info must name for it
PORTS = [
    ("audio_out_1", ["lv2core#AudioPort", "lv2core#OutputPort"]),
    ("audio_out_2", ["lv2core#AudioPort", "lv2core#OutputPort"]),
    ("in", ["atom#AtomPort", "lv2core#InputPort"]),
    ("out", ["atom#AtomPort", "lv2core#OutputPort"]),
]

problems = []


def check(condition, message):
    if not condition:
        problems.append(message)


def run(command, env=None):
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    return result.returncode, result.stdout + result.stderr


def triples(ttl):
    """The file's statements as (subject, predicate, object) with URIs, blank nodes and
    literal values as plain strings."""
    code, out = run(["sordi", "-o", "ntriples", str(ttl)])
    check(code == 0, f"sordi cannot read {ttl.name}:\n{out}")
    term = r'(<[^>]*>|_:\S+|"(?:[^"\\]|\\.)*"(?:\^\^<[^>]*>|@\S+)?)'
    result = []
    for line in out.splitlines():
        match = re.fullmatch(term + r" " + term + r" " + term + r" \.", line)
        if match:
            result.append(tuple(re.sub(r'^<(.*)>$|^"(.*)"(?:\^\^<.*>|@\S+)?$', lambda m: m.group(1) or m.group(2) or "", t)
                                for t in match.groups()))
    return result


def check_rdf(bundle):
    statements = triples(bundle / "dsp.ttl") + triples(bundle / "manifest.ttl")

    def values(subject, predicate):
        return [o for s, p, o in statements if s == subject and p == predicate]

    types = values(URI, RDF + "type")
    check(LV2 + "Plugin" in types and LV2 + "InstrumentPlugin" in types, f"{URI} is not an instrument plug-in: {types}")

    writable = values(URI, "http://lv2plug.in/ns/ext/patch#writable")

    for key, label, (low, high), default, steps in CONTROLS:
        control = f"{URI}:{key}"
        what = f"control {label}"
        check(control in writable, f"{what} is not writable by the host")
        check(values(control, RDFS + "label") == [label], f"{what}: label {values(control, RDFS + 'label')}")
        check(values(control, RDFS + "range") == [ATOM + "Int"], f"{what}: not an integer ({values(control, RDFS + 'range')})")
        for predicate, expected in (("minimum", low), ("maximum", high), ("default", default)):
            got = values(control, LV2 + predicate)
            check(len(got) == 1 and float(got[0]) == expected, f"{what}: {predicate} {got}, expected {expected}")

        points = sorted((float(values(node, RDF + "value")[0]), values(node, RDFS + "label")[0])
                        for node in values(control, LV2 + "scalePoint"))
        if steps is None:
            check(not points, f"{what}: a plain integer control has scale points {points}")
        else:
            check(points == [(float(low + i), name) for i, name in enumerate(steps)],
                  f"{what}: scale points {points}, expected {steps} at {low} ... {high}")


def check_validator(bundle):
    code, out = run(["lv2_validate"] + [str(f) for f in sorted(bundle.glob("*.ttl"))])
    check(code == 0 and "Found 0 errors" in out, "lv2_validate:\n" + out)


def check_lv2info(bundle):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, LV2_PATH=str(bundle.parent), HOME=home)
        code, out = run(["lv2info", URI], env)
    check(code == 0, f"lv2info cannot find {URI}:\n{out}")

    expected = ["Name:              Velloran", "Author:            Quillmere",
                "Class:  http://lv2plug.in/ns/extensions/ui#X11UI",
                f"{URI}:UI",
                "Binary:            " + (bundle / "libVelloran.so").resolve().as_uri(),
                "Extension Data:    http://lv2plug.in/ns/ext/state#interface"]
    for text in expected:
        check(text in out, f"lv2info does not say '{text}'")

    ports = re.split(r"\n\tPort \d+:\n", out)[1:]
    for symbol, types in PORTS:
        block = next((p for p in ports if f"Symbol:      {symbol}\n" in p), None)
        check(block is not None, f"lv2info lists no port '{symbol}'")
        for kind in types if block else []:
            check(kind in block, f"port '{symbol}' is not {kind}")

    audio = [p for p in ports if "lv2core#AudioPort" in p and "lv2core#OutputPort" in p]
    check(len(audio) == 2, f"{len(audio)} audio outputs, expected stereo")



def check_version(bundle, version):
    """The release the TTL names is the project's."""
    _, minor, micro = version.split(".")
    dsp = (bundle / "dsp.ttl").read_text(encoding="utf-8")
    check(f'doap:revision "{version}"' in dsp, f"dsp.ttl does not carry version {version}")
    check(f"lv2:minorVersion {minor} ;" in dsp and f"lv2:microVersion {micro} ;" in dsp,
          f"lv2:minorVersion/microVersion do not match {version}")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    bundle = Path(sys.argv[1]).resolve()
    version = sys.argv[2] if len(sys.argv) == 3 else None

    files = sorted(f.name for f in bundle.iterdir()) if bundle.is_dir() else []
    check(files == ["dsp.ttl", "libVelloran.so", "manifest.ttl", "ui.ttl"], f"{bundle} holds {files}")

    if not problems:
        check_validator(bundle)
        check_rdf(bundle)
        check_lv2info(bundle)
        if version:
            check_version(bundle, version)

    for problem in problems:
        print("FAIL:", problem)
    print(f"{bundle}: {'ok' if not problems else str(len(problems)) + ' problem(s)'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
