#!/usr/bin/env python3
"""Checks that Ardour's VST3 scan cache holds exactly the bundle the check is about to load.

  check_scan_cache.py <cache folder> <bundle> <version>

Headless Ardour lists a VST3 only from its scan cache (<cache>/ardour7/vst/*.v3i) and takes
an entry only when it names the module Ardour finds and is newer than that module, in whole
seconds. So the folder must hold one entry, written for this bundle and its module, listing
one Velloran with our class ID and the project's version, and stamped later than the module.
Prints what it found; exits 1 with the reason otherwise.
"""
import os
import sys
import xml.etree.ElementTree as ET

from set_velloran_state import VELLORAN_UID


def problems(cache, bundle, version):
    module = os.path.join(bundle, "Contents", "x86_64-linux", "Velloran.so")
    folder = os.path.join(cache, "ardour7", "vst")
    entries = sorted(f for f in os.listdir(folder) if f.endswith(".v3i")) if os.path.isdir(folder) else []
    if len(entries) != 1:
        return [f"{len(entries)} entries in {folder}, not 1: {entries}"]
    entry = os.path.join(folder, entries[0])
    root = ET.parse(entry).getroot()
    found = []
    if root.get("bundle") != bundle:
        found.append(f"the entry is for the bundle {root.get('bundle')}, not {bundle}")
    if root.get("module") != module:
        found.append(f"the entry is for the module {root.get('module')}, not {module}")
    infos = root.findall("VST3Info")
    if [i.get("name") for i in infos] != ["Velloran"]:
        found.append(f"the entry lists {[i.get('name') for i in infos]}, not one Velloran")
    for info in infos:
        if info.get("uid") != VELLORAN_UID:
            found.append(f"class ID {info.get('uid')}, not {VELLORAN_UID}")
        if info.get("version") != version:
            found.append(f"version {info.get('version')}, not {version}")
    module_time, entry_time = int(os.stat(module).st_mtime), int(os.stat(entry).st_mtime)
    if not module_time < entry_time:
        found.append(f"the entry ({entry_time}) is not newer than the module ({module_time}) in whole "
                     "seconds, so Ardour would take it as stale")
    if not found:
        print(f"scan cache: {entries[0]}: Velloran {VELLORAN_UID} {version}, module {module}")
    return found


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    found = problems(*sys.argv[1:])
    for problem in found:
        print(f"FAIL: Ardour's scan cache: {problem}")
    sys.exit(1 if found else 0)
