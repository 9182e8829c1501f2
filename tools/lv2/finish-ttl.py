#!/usr/bin/env python3
"""Finishes the TTL files JUCE 7.0.5 writes into Velloran.lv2, in place (run after each link).

What JUCE writes and what hosts and lv2_validate need differ in a few places:

- Stepped parameters: JUCE gives their scale points normalised values (0 ... 1) next to a
  range in the parameter's own units, the units its wrapper reads from and sends to the
  host, so a host would offer "8th" at 0.6 on a 0 ... 5 control. The scale points are put in
  the parameter's units. A parameter whose steps are whole numbers gets rdfs:range atom:Int,
  the way LV2 marks an integer parameter (hosts give it integer steps); lv2:portProperty is
  for ports only and is dropped. A parameter whose step labels only spell out their own
  values (Transpose: "-24" ... "+24") keeps no scale points: it is a plain integer control.
- The plug-in carries doap:maintainer and doap:release, which belong to a doap:Project: it
  is declared one. The maker's empty homepage and mail address (<>, which would name the
  TTL file itself) are left out.
- The UI lists ui:noUserResize as extension data and opts:interface as a feature; each is
  only the other kind.
- The "Default" preset stores the program number under a property nothing declares; it is
  declared in dsp.ttl.

Running it again changes nothing; a JUCE that already writes these right is left alone.
"""

import pathlib
import re
import sys

PARAMETER = re.compile(r"(?ms)^(plug:\S+\n\ta lv2:Parameter ;\n.*?) \.\n")
SCALE_POINT = re.compile(r'\[\n\t\trdfs:label "((?:[^"\\]|\\.)*)" ;\n\t\trdf:value ([^ ;]+) ;\n\t\]')
NUMBER = r"(-?[0-9.eE+-]+)"


def number(value):
    return str(int(value)) if float(value).is_integer() else repr(value)


def finish_parameter(block):
    minimum = re.search(r"\tlv2:minimum " + NUMBER, block)
    maximum = re.search(r"\tlv2:maximum " + NUMBER, block)
    points = SCALE_POINT.findall(block)
    head = block.split("\tlv2:portProperty")[0].split("\tlv2:scalePoint")[0]
    head = head.rstrip().rstrip(";").rstrip()

    if not (minimum and maximum and len(points) >= 2):
        return head

    low, high = float(minimum.group(1)), float(maximum.group(1))
    values = [float(value) for _, value in points]
    last = len(points) - 1
    if all(abs(value - i / last) < 1.0e-4 for i, value in enumerate(values)) and (low, high) != (0.0, 1.0):
        values = [low + (high - low) * i / last for i in range(len(points))]

    whole = all(abs(value - round(value)) < 1.0e-6 for value in values)
    if whole:
        values = [float(round(value)) for value in values]
        head = head.replace("rdfs:range atom:Float", "rdfs:range atom:Int")

    if whole and all(re.fullmatch(r"[+-]?[0-9]+", label) and int(label) == value
                     for (label, _), value in zip(points, values)):
        return head

    scale = ", ".join('[\n\t\trdfs:label "%s" ;\n\t\trdf:value %s ;\n\t]' % (label, number(value))
                      for (label, _), value in zip(points, values))
    return head + " ;\n\tlv2:scalePoint " + scale


def finish_dsp(text):
    text = PARAMETER.sub(lambda m: finish_parameter(m.group(1)) + " .\n", text)
    text = re.sub(r"(?m)^(\ta lv2:(?:Instrument)?Plugin) ;$", r"\1 , doap:Project ;", text)
    text = re.sub(r"(?m)^\t\tfoaf:(?:homepage|mbox) <> ;\n", "", text)
    if "plug:Program\n" not in text:
        text = text.replace("\nplug:output_group_1\n",
                            '\nplug:Program\n\ta rdf:Property ;\n\trdfs:label "Program" ;\n'
                            '\trdfs:comment "The program a preset selects." .\n\nplug:output_group_1\n', 1)
    return text


def finish_ui(text):
    text = text.replace("\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;\n",
                        "\t\topts:interface ,\n\t\tui:resize ;\n")
    text = re.sub(r"(\tlv2:optionalFeature\n(?:\t\t[^\n]*,\n)*?)\t\topts:interface ,\n", r"\1", text)
    return text


def rewrite(path, finish):
    text = path.read_text(encoding="utf-8")
    finished = finish(text)
    if finished != text:
        path.write_text(finished, encoding="utf-8")


def main(bundle):
    bundle = pathlib.Path(bundle)
    rewrite(bundle / "dsp.ttl", finish_dsp)
    if (bundle / "ui.ttl").exists():
        rewrite(bundle / "ui.ttl", finish_ui)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: finish-ttl.py <path to Velloran.lv2>")
    main(sys.argv[1])
