# Sourced by run-daw-check.sh: gives Ardour a home of its own for one bundle and puts the
# bundle into Ardour's plug-in scan cache.
#   ardour_home <folder> <bundle>
# Headless Ardour (ardour7-lua) lists only plug-ins already in its scan cache, and takes a
# cache entry only when it is newer than the plug-in's module (whole seconds); its scanner
# stamps the entry with the module's own time, so the entry is moved one second later.
# An LV2 bundle needs no scan: Ardour reads LV2 plug-ins through lilv as it starts, from
# LV2_PATH, which names the bundle's folder and the system's (Ardour's own synth is there)
# and nothing else, so no installed copy can stand in for the bundle.

ardour_home() {
    local home="$1" bundle="$2"
    rm -rf "$home"
    mkdir -p "$home/config/ardour7" "$home/cache"
    export XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
    cat > "$home/config/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$(dirname "$bundle")"/>
  </Config>
</Ardour>
XML
    if [[ "$bundle" == *.lv2 ]]; then
        export LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"
        return 0
    fi
    unset LV2_PATH

    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle"
    local module="$bundle/Contents/x86_64-linux/Velloran.so"
    local entry
    entry=$(grep -l "module=\"$module\"" "$home"/cache/ardour7/vst/*.v3i 2>/dev/null || true)
    if [ -z "$entry" ] || ! grep -q 'name="Velloran"' "$entry"; then
        echo "FAIL: Ardour's scanner left no cache entry for $bundle"
        return 1
    fi
    touch -d "@$(( $(stat -c %Y "$module") + 1 ))" "$entry"
}
