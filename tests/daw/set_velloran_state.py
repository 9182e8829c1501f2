#!/usr/bin/env python3
"""Reads or changes Velloran's saved state inside an Ardour session file.

  set_velloran_state.py <session.ardour> name=value ...   sets attributes of "VelloranState"
                                                          (param.<id>=value: a parameter's value)
  set_velloran_state.py <session.ardour>                  prints the state's XML

Ardour keeps a VST3 plug-in's state as base64 in the processor's <chunk>: a preset-like
container ("VST3", version, class id, offset of a "List" of chunks) whose "Comp" chunk is
the component state. Velloran's component state is the framework's XML container ("VC2!",
length, text, zero byte) followed by the framework's private data, which is kept as it is.

An LV2 plug-in's state is a file of its own, plugins/<processor id>/<state-dir>/state.ttl
beside the session file, where the LV2 Velloran keeps the same container as one string
property, in JUCE's own base64 ("<length>." and six bits a character, lowest first).
"""
import base64
import re
import struct
import sys
import xml.etree.ElementTree as ET

VELLORAN_UID = "ABCDEF019182FAEB5175696C566C3038"


def split_chunk(blob):
    assert blob[:4] == b"VST3", "not a VST3 state chunk"
    list_offset = struct.unpack("<q", blob[40:48])[0]
    assert blob[list_offset:list_offset + 4] == b"List"
    count = struct.unpack("<i", blob[list_offset + 4:list_offset + 8])[0]
    chunks = []
    for i in range(count):
        entry = blob[list_offset + 8 + i * 20:list_offset + 28 + i * 20]
        offset, size = struct.unpack("<qq", entry[4:])
        chunks.append((entry[:4], blob[offset:offset + size]))
    return blob[8:40], chunks


def join_chunk(class_id, chunks):
    body = b"".join(data for _, data in chunks)
    out = b"VST3" + struct.pack("<i", 1) + class_id + struct.pack("<q", 48 + len(body)) + body
    out += b"List" + struct.pack("<i", len(chunks))
    offset = 48
    for kind, data in chunks:
        out += kind + struct.pack("<qq", offset, len(data))
        offset += len(data)
    return out


def read_component(data):
    assert data[:4] == b"VC2!", "not Velloran's state"
    length = struct.unpack("<I", data[4:8])[0]
    return data[8:8 + length].decode("utf-8"), data[8 + length + 1:]


JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
LV2_URI = "https://quillmere.example/plugins/velloran"
LV2_STATE = re.compile(r'(<%s:StateString> ")([0-9]+\.[^"]*)(")' % re.escape(LV2_URI))


def juce_base64_decode(text):
    size, chars = text.split(".", 1)
    bits = sum(JUCE_BASE64.index(c) << (6 * i) for i, c in enumerate(chars))
    return (bits & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")


def juce_base64_encode(data):
    bits = int.from_bytes(data, "little")
    return "%d." % len(data) + "".join(JUCE_BASE64[(bits >> (6 * i)) & 63] for i in range((len(data) * 8 + 5) // 6))


def lv2_state_files(path, text):
    """state.ttl of every LV2 Velloran in the session, from its processor's id and state-dir."""
    session_dir = path.rsplit("/", 1)[0] if "/" in path else "."
    processors = re.finditer(r'<Processor id="(\d+)"[^>]*type="lv2" unique-id="%s".*?state-dir="([^"]+)"' % re.escape(LV2_URI),
                             text, re.S)
    return ["%s/plugins/%s/%s/state.ttl" % (session_dir, m.group(1), m.group(2)) for m in processors]


def edited_state(xml_text, assignments):
    state = ET.fromstring(xml_text)
    for name, value in assignments:
        if name.startswith("param."):
            for param in state.iter("PARAM"):
                if param.get("id") == name[len("param."):]:
                    param.set("value", value)
        else:
            state.set(name, value)
    return '<?xml version="1.0" encoding="UTF-8"?> ' + ET.tostring(state, encoding="unicode")


def edit_lv2(path, text, assignments, found):
    for ttl in lv2_state_files(path, text):
        turtle = open(ttl, encoding="utf-8").read()

        def edit(match):
            xml_text, tail = read_component(juce_base64_decode(match.group(2)))
            found.append(xml_text)
            if not assignments:
                return match.group(0)
            raw = edited_state(xml_text, assignments).encode("utf-8")
            data = b"VC2!" + struct.pack("<I", len(raw)) + raw + b"\0" + tail
            return match.group(1) + juce_base64_encode(data) + match.group(3)

        turtle = LV2_STATE.sub(edit, turtle)
        if assignments:
            open(ttl, "w", encoding="utf-8").write(turtle)


def velloran_chunks(text):
    pattern = re.compile(r'(<Processor [^>]*unique-id="%s".*?<chunk>)([^<]*)(</chunk>)' % VELLORAN_UID, re.S)
    return pattern


def main(path, assignments):
    text = open(path, encoding="utf-8").read()
    pattern = velloran_chunks(text)
    found = []

    def edit(match):
        class_id, chunks = split_chunk(base64.b64decode(match.group(2)))
        kinds = [k for k, _ in chunks]
        comp = kinds.index(b"Comp")
        xml_text, tail = read_component(chunks[comp][1])
        found.append(xml_text)
        if not assignments:
            return match.group(0)
        raw = edited_state(xml_text, assignments).encode("utf-8")
        chunks[comp] = (b"Comp", b"VC2!" + struct.pack("<I", len(raw)) + raw + b"\0" + tail)
        return match.group(1) + base64.b64encode(join_chunk(class_id, chunks)).decode() + match.group(3)

    text = pattern.sub(edit, text)
    edit_lv2(path, text, assignments, found)
    if not found:
        sys.exit("FAIL: no Velloran state in " + path)
    if assignments:
        open(path, "w", encoding="utf-8").write(text)
    else:
        for xml_text in found:
            print(xml_text)


if __name__ == "__main__":
    main(sys.argv[1], [a.split("=", 1) for a in sys.argv[2:]])
