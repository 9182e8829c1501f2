# Sourced by run-daw-check.sh and project-change-probe.sh: gives Ardour a home of its own for
# one bundle, so that nothing an earlier run, the release checks or tools/run-main.sh left
# behind (~/.vst3, ~/.lv2, Ardour's folders in ~/.config and ~/.cache) can change what it
# loads, and puts exactly that bundle into Ardour's scan cache.
#   ardour_home <folder> <bundle>      the home, and the scan for a VST3 bundle
#   ardour_ready                       before each start of Ardour: the scan still holds
#
# HOME as well as the XDG folders: Ardour looks for VST3 bundles in ~/.vst3,
# /usr/local/lib/vst3 and /usr/lib/vst3 besides its configured path, and lilv for LV2 ones in
# ~/.lv2 unless LV2_PATH says otherwise; a copy with Velloran's class ID there would be found
# by the same name. With HOME in the check's folder ~/.vst3 and ~/.lv2 are empty, LV2_PATH
# names the bundle's folder (for an LV2) and the system's (Ardour's own synth) only, and the
# scan cache holds one entry: the bundle's.
#
# Headless Ardour (ardour7-lua) lists only plug-ins already in its scan cache, and takes an
# entry only when it names the module Ardour finds and is newer than it in whole seconds. Its
# scanner stamps the entry with the later of the module's time and its own, which is the
# same second when the module was just built or unpacked; the entry is moved a second past
# the module. A module rebuilt or unpacked again after the scan (the same second or later)
# makes the entry stale, and Ardour then knows no Velloran: ardour_ready scans again then.

ardour_home() {
    local home="$1" bundle="$2"
    rm -rf "$home"
    mkdir -p "$home/home" "$home/config/ardour7" "$home/cache" "$home/data"
    export HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
        XDG_DATA_HOME="$home/data"
    unset VST3_PATH LADSPA_PATH
    cat > "$home/config/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$(dirname "$bundle")"/>
  </Config>
</Ardour>
XML
    ardour_bundle="$bundle"
    if [[ "$bundle" == *.lv2 ]]; then
        export LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"
        unset DAW_VST3_MODULE
        return 0
    fi
    # new_session.lua checks that the one VST3 Velloran Ardour lists is this module
    export LV2_PATH=/usr/lib/lv2 DAW_VST3_MODULE="$bundle/Contents/x86_64-linux/Velloran.so"
    ardour_scan
}

ardour_scan() {
    local bundle="$ardour_bundle" module="$ardour_bundle/Contents/x86_64-linux/Velloran.so" entry
    rm -rf "$XDG_CACHE_HOME/ardour7/vst"
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle"
    for entry in "$XDG_CACHE_HOME"/ardour7/vst/*.v3i; do
        [ -f "$entry" ] || continue
        local later=$(( $(stat -c %Y "$module") + 1 )) now=$(date +%s)
        touch -d "@$(( later > now ? later : now ))" "$entry"
    done
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/check_scan_cache.py" "$XDG_CACHE_HOME" "$bundle" \
        "$(bash "$(dirname "${BASH_SOURCE[0]}")/../../packaging/version.sh")"
}

ardour_ready() {
    [[ "$ardour_bundle" == *.vst3 ]] || return 0
    local module="$ardour_bundle/Contents/x86_64-linux/Velloran.so" entry
    entry=$(ls "$XDG_CACHE_HOME"/ardour7/vst/*.v3i 2>/dev/null | head -n 1)
    if [ -n "$entry" ] && [ "$(stat -c %Y "$module")" -lt "$(stat -c %Y "$entry")" ]; then return 0; fi
    echo "the module changed after the scan (rebuilt or unpacked again); scanning it again"
    ardour_scan > "$XDG_CACHE_HOME/rescan.log" || { cat "$XDG_CACHE_HOME/rescan.log"; return 1; }
}
