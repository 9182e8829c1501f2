#!/usr/bin/env python3
"""Reads or changes Velloran's saved state inside an Ardour session file.

  set_velloran_state.py <session.ardour> name=value ...   sets attributes of "VelloranState"
  set_velloran_state.py <session.ardour>                  prints the state's XML

Ardour keeps a VST3 plug-in's state as base64 in the processor's <chunk>: a preset-like
container ("VST3", version, class id, offset of a "List" of chunks) whose "Comp" chunk is
the component state. Velloran's component state is the framework's XML container ("VC2!",
length, text, zero byte) followed by the framework's private data, which is kept as it is.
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
        state = ET.fromstring(xml_text)
        for name, value in assignments:
            state.set(name, value)
        new_text = '<?xml version="1.0" encoding="UTF-8"?> ' + ET.tostring(state, encoding="unicode")
        raw = new_text.encode("utf-8")
        chunks[comp] = (b"Comp", b"VC2!" + struct.pack("<I", len(raw)) + raw + b"\0" + tail)
        return match.group(1) + base64.b64encode(join_chunk(class_id, chunks)).decode() + match.group(3)

    text = pattern.sub(edit, text)
    if not found:
        sys.exit("FAIL: no Velloran state in " + path)
    if assignments:
        open(path, "w", encoding="utf-8").write(text)
    else:
        for xml_text in found:
            print(xml_text)


if __name__ == "__main__":
    main(sys.argv[1], [a.split("=", 1) for a in sys.argv[2:]])
