#!/usr/bin/env bash
# make release-check: checks the Linux release files in dist/ (packaging/release-linux.sh
# or release.sh writes them) as a user would receive them:
#   - SHA256SUMS matches and lists every file in dist/, each name carries the version;
#   - the .deb, unpacked with dpkg-deb -x: fields, layout, copyright, changelogs, lintian;
#   - the app's menu entry passes desktop-file-validate, its icons are the generated ones;
#   - the tarball, unpacked: layout and texts;
#   - the shipped plug-ins and apps are stripped, and the .deb's and the tarball's identical;
#   - each shipped app starts under Xvfb without a sound card, shows its window and quits
#     cleanly;
#   - velloran-host loads each unpacked bundle, reports the project version, and walks the
#     demo file to the same MIDI as the build tree's bundle;
#   - the editor's version label shows the project version (its test, under Xvfb);
#   - the LV2 bundle in each: stripped, the same binary and TTL as built, lv2_validate and
#     lv2info clean (tests/lv2/check_bundle.py), walking the demo file as the VST3 does.
# VELLORAN_DIST names another folder. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${VELLORAN_DIST:-$root/dist}"
# shellcheck source=packaging/check-lib.sh
source "$root/packaging/check-lib.sh"
version="$(bash "$root/packaging/version.sh")"
host="$root/build/tools/host/velloran-host"
built_bundle="$root/build/source/Velloran_artefacts/Release/VST3/Velloran.vst3"
tarball="$dist/Velloran-$version-linux-x86_64.tar.gz"
deb="$dist/velloran_${version}_amd64.deb"

bash "$root/packaging/setup-debian.sh"   # lintian and friends, when missing
[[ -f "$tarball" && -f "$deb" && -f "$dist/SHA256SUMS" && -x "$host" ]] || bash "$root/packaging/release-linux.sh"
bash "$root/tools/build.sh" VelloranEditorTests > /dev/null   # nothing to do after the test command

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

section "sources and texts"
bash "$root/packaging/check-versions.sh" \
    "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/CMakeCache.txt")" || status=1
bash "$root/packaging/check-notices.sh" || status=1

section "SHA256SUMS"
check "every checksum matches" bash -c "cd '$dist' && sha256sum --quiet -c SHA256SUMS"
check "SHA256SUMS lists exactly the files in dist/" \
    test "$(cut -d' ' -f3- "$dist/SHA256SUMS" | sed 's/^\*//' | LC_ALL=C sort)" = \
         "$(find "$dist" -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)"
for file in "$dist"/*; do
    [[ "$(basename "$file")" == SHA256SUMS ]] && continue
    check "$(basename "$file") is named with version $version" grep -qF "$version" <<< "$(basename "$file")"
done

section "the .deb"
field() { dpkg-deb -f "$deb" "$1"; }
check "Package: velloran" test "$(field Package)" = velloran
check "Version: $version (is '$(field Version)')" test "$(field Version)" = "$version"
check "Architecture: amd64" test "$(field Architecture)" = amd64
check "Section: sound" test "$(field Section)" = sound
check "Depends names libc6, from dpkg-shlibdeps ('$(field Depends)')" grep -q 'libc6 (>= ' <<< "$(field Depends)"
check "Depends names ALSA, which the app links" grep -q 'libasound2 (>= ' <<< "$(field Depends)"
for library in libx11-6 libxext6; do
    check "Depends names $library, which the app's window opens" grep -qE "(^|, )$library(,|\$)" <<< "$(field Depends)"
done
check "Recommends JACK's library, which the app opens when present ('$(field Recommends)')" \
    grep -qE '(^|, )libjack-jackd2-0 \| libjack-0\.125(,|$)' <<< "$(field Recommends)"
check "JACK is not a hard dependency" bash -c "! grep -q libjack <<< '$(field Depends)'"
check "the .deb unpacks with dpkg-deb -x" dpkg-deb -x "$deb" "$work/deb"
deb_bundle="$work/deb/usr/lib/vst3/Velloran.vst3"
check "installs usr/lib/vst3/Velloran.vst3/Contents/x86_64-linux/Velloran.so" \
    test -f "$deb_bundle/Contents/x86_64-linux/Velloran.so"
# The menu entry and icons, as packaging/linux/add-desktop-files.sh lays them out under share/.
desktop_files() {   # <prefix of share/>
    printf '%s\n' "$1/share/applications/velloran.desktop" "$1/share/icons/hicolor/scalable/apps/velloran.svg"
    for size in 48 64 128 256; do printf '%s\n' "$1/share/icons/hicolor/${size}x${size}/apps/velloran.png"; done
}
lv2_files() {   # <folder the bundle is in>
    local file
    for file in dsp.ttl libVelloran.so manifest.ttl ui.ttl; do printf '%s/Velloran.lv2/%s\n' "$1" "$file"; done
}
expected_deb_files="$( (printf '%s\n' ./usr/lib/vst3/Velloran.vst3/Contents/x86_64-linux/Velloran.so $(lv2_files ./usr/lib/lv2) \
    ./usr/bin/velloran ./usr/share/man/man1/velloran.1.gz ./usr/share/doc/velloran/changelog.Debian.gz ./usr/share/doc/velloran/changelog.gz \
    ./usr/share/doc/velloran/copyright; desktop_files ./usr) | LC_ALL=C sort)"
check "holds exactly the bundles, the app, its manual page, menu entry and icons, copyright and the two changelogs" \
    test "$(file_list "$work/deb")" = "$expected_deb_files"
check "installs /usr/bin/velloran, executable by everyone" test "$(stat -c %a "$work/deb/usr/bin/velloran")" = 755
copyright="$work/deb/usr/share/doc/velloran/copyright"
check "copyright is machine-readable (copyright-format 1.0)" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
for licence in GPL-3+ GPL-3 ISC BSD-3-clause Steinberg-VST3 OFL-1.1 LGPL-2.1+; do
    check "copyright carries the $licence licence paragraph" grep -qx "License: $licence" "$copyright"
done
check "changelog.Debian.gz's newest entry is $version" \
    grep -q "^velloran ($version) " <(zcat "$work/deb/usr/share/doc/velloran/changelog.Debian.gz" | head -n1)
check "changelog.gz is CHANGELOG.md" cmp -s <(zcat "$work/deb/usr/share/doc/velloran/changelog.gz") "$root/CHANGELOG.md"

section "the app's menu entry and icons"
deb_desktop="$work/deb/usr/share/applications/velloran.desktop"
desktop_out="$work/desktop-file-validate.txt"
desktop-file-validate "$deb_desktop" > "$desktop_out" 2>&1 && desktop_ok=1 || desktop_ok=0
sed 's/^/      /' "$desktop_out"
check "desktop-file-validate reports no errors" test "$desktop_ok" = 1
check "the entry starts velloran, found on PATH as /usr/bin/velloran" grep -qx 'Exec=velloran' "$deb_desktop"
check "the entry's icon is velloran" grep -qx 'Icon=velloran' "$deb_desktop"
# JUCE names the app's X11 window class after the app; docks match it to the entry by it.
check "the entry claims the app's window class, Velloran" grep -qx 'StartupWMClass=Velloran' "$deb_desktop"
check "the scalable icon is the generated one" \
    cmp -s "$work/deb/usr/share/icons/hicolor/scalable/apps/velloran.svg" "$root/resources/app/velloran.svg"
for size in 48 64 128 256; do
    check "the ${size}x${size} icon is the generated ${size} px one" \
        cmp -s "$work/deb/usr/share/icons/hicolor/${size}x${size}/apps/velloran.png" "$root/resources/app/velloran-$size.png"
done

section "lintian"
lintian_out="$work/lintian.txt"
lintian --fail-on error --display-info "$deb" > "$lintian_out" 2>&1 && lintian_ok=1 || lintian_ok=0
sed 's/^/      /' "$lintian_out"
check "lintian reports no errors" test "$lintian_ok" = 1

section "the tarball"
mkdir -p "$work/tar"
check "the tarball unpacks" tar -xzf "$tarball" -C "$work/tar"
top="Velloran-$version-linux-x86_64"
check "one top folder, $top" test "$(ls -A "$work/tar")" = "$top"
tar_root="$work/tar/$top"
expected_tar_files="$( (printf '%s\n' ./CHANGELOG.md ./INSTALL.txt ./LICENSE ./THIRD_PARTY_NOTICES.md \
    ./Velloran.vst3/Contents/x86_64-linux/Velloran.so ./velloran $(lv2_files .); desktop_files .) | LC_ALL=C sort)"
check "holds exactly the bundles, the app with its menu entry and icons, LICENSE, notices, changelog and INSTALL.txt" \
    test "$(file_list "$tar_root")" = "$expected_tar_files"
check "the app is executable" test -x "$tar_root/velloran"
check "the menu entry and icons are the .deb's" diff -r -q "$tar_root/share" "$work/deb/usr/share" -x doc -x man
for text in LICENSE THIRD_PARTY_NOTICES.md CHANGELOG.md; do
    check "$text is the repository's" cmp -s "$tar_root/$text" "$root/$text"
done
check "LICENSE is the GPL version 3" grep -q 'GNU GENERAL PUBLIC LICENSE' <(head -n1 "$tar_root/LICENSE")
tar_bundle="$tar_root/Velloran.vst3"

section "the shipped binaries"
for bundle in "$deb_bundle" "$tar_bundle"; do
    so="$bundle/Contents/x86_64-linux/Velloran.so"
    check "${so#"$work"/} is stripped ($(stat -c %s "$so") bytes; build tree's $(stat -c %s "$built_bundle/Contents/x86_64-linux/Velloran.so"))" \
        is_stripped objdump "$so"
done
check "the .deb and the tarball ship the same binary" \
    cmp -s "$deb_bundle/Contents/x86_64-linux/Velloran.so" "$tar_bundle/Contents/x86_64-linux/Velloran.so"
built_app="$root/build/source/Velloran_artefacts/Release/Standalone/velloran"
for app in "$work/deb/usr/bin/velloran" "$tar_root/velloran"; do
    check "${app#"$work"/} is stripped ($(stat -c %s "$app") bytes; build tree's $(stat -c %s "$built_app"))" \
        is_stripped objdump "$app"
done
check "the .deb and the tarball ship the same app" cmp -s "$work/deb/usr/bin/velloran" "$tar_root/velloran"

section "the shipped app starts and quits"
for name in deb tar; do
    app="$work/deb/usr/bin/velloran"; [[ "$name" == tar ]] && app="$tar_root/velloran"
    mkdir -p "$work/app-$name"
    check "the $name's app shows its window without a sound card and quits cleanly on SIGINT" \
        xvfb-run -a bash "$root/packaging/linux/run-app-once.sh" "$app" "$work/app-$name"
done

section "velloran-host walks the demo file through each bundle"
walk() {   # <bundle> <output folder>
    mkdir -p "$2/settings"
    VELLORAN_SETTINGS_DIR="$2/settings" "$host" "$1" --midi "$root/tools/demo/walk-demo.mid" \
        --out-midi "$2/walked.mid" --out-wav "$2/walked.wav" > "$2/output.txt" 2>&1
}
check "the build tree's bundle walks" walk "$built_bundle" "$work/walk-build"
for name in deb tar; do
    bundle="$deb_bundle"; [[ "$name" == tar ]] && bundle="$tar_bundle"
    out="$work/walk-$name"
    check "the $name's bundle loads and walks" walk "$bundle" "$out"
    check "the $name's bundle reports version $version" grep -qF "version:    $version" "$out/output.txt"
    check "the $name's bundle walks to the same MIDI as the build tree's" \
        cmp -s "$out/walked.mid" "$work/walk-build/walked.mid"
    check "the $name's bundle renders the same audio as the build tree's" \
        cmp -s "$out/walked.wav" "$work/walk-build/walked.wav"
done

section "the version shown to the player"
# The label and the factory's version are the same compiled-in string; the editor test
# checks the label against the project version CMake passes it.
label_test() {   # passes only when the one test ran and passed (a renamed test runs none)
    xvfb-run -a "$root/build/tests/editor/VelloranEditorTests" \
        --gtest_filter=EditorGestures.TitleShowsTheVersionForThirtyTicks > "$work/label.txt" 2>&1 &&
        grep -qF '[  PASSED  ] 1 test.' "$work/label.txt"
}
check "the editor's version label reads v$version" label_test
for bundle in "$deb_bundle" "$tar_bundle"; do
    # JUCE 8 writes a moduleinfo.json into the bundle; JUCE 7.0.5 writes none.
    moduleinfo="$bundle/Contents/Resources/moduleinfo.json"
    [[ -f "$moduleinfo" ]] || continue
    check "${moduleinfo#"$work"/} says version $version" \
        python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1]))["Version"] != sys.argv[2])' "$moduleinfo" "$version"
done

section "the LV2 bundle"
built_lv2="$root/build/source/Velloran_artefacts/Release/LV2/Velloran.lv2"
check "the copyright names the LV2 headers JUCE compiles in" \
    grep -qx 'Files: juce/modules/juce_audio_processors/format_types/LV2_SDK/lv2/\*' "$copyright"
check "INSTALL.txt says where the LV2 goes" grep -qF '~/.lv2/' "$tar_root/INSTALL.txt"
check "the build tree's LV2 walks" walk "$built_lv2" "$work/walk-build-lv2"
check "the build tree's LV2 walks the demo file as its VST3" \
    cmp -s "$work/walk-build-lv2/walked.mid" "$work/walk-build/walked.mid"
for name in deb tar; do
    lv2="$work/deb/usr/lib/lv2/Velloran.lv2"; [[ "$name" == tar ]] && lv2="$tar_root/Velloran.lv2"
    check "the $name's libVelloran.so is stripped ($(stat -c %s "$lv2/libVelloran.so") bytes)" \
        is_stripped objdump "$lv2/libVelloran.so"
    for ttl in manifest.ttl dsp.ttl ui.ttl; do
        check "the $name's $ttl is the build tree's" cmp -s "$lv2/$ttl" "$built_lv2/$ttl"
    done
    check "the $name's LV2 passes lv2_validate and lv2info" \
        python3 "$root/tests/lv2/check_bundle.py" "$lv2" "$version"
    check "the $name's LV2 walks the demo file as the VST3" walk "$lv2" "$work/walk-$name-lv2"
    check "the $name's LV2 walks to the same MIDI" cmp -s "$work/walk-$name-lv2/walked.mid" "$work/walk-build/walked.mid"
done
check "the .deb and the tarball ship the same LV2 binary" \
    cmp -s "$work/deb/usr/lib/lv2/Velloran.lv2/libVelloran.so" "$tar_root/Velloran.lv2/libVelloran.so"

finish "Linux release check"
