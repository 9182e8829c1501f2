#!/usr/bin/env bash
# make windows-release-check: checks the Windows release files in dist/ under Wine, the way a
# musician meets them. Wine's prefix is build-windows/wine-release (made on first use).
#   1. SHA256SUMS, the zip's layout and texts, the version in the installer's, the DLL's,
#      the app's and the file names; Velloran's icon in the installer and the app;
#   2. silent install (/S): the bundle is in C:\Program Files\Common Files\VST3\, the app
#      (ticked by default) in Program Files\Quillmere\Velloran with its Start-menu
#      shortcut, the guide beside it, the uninstall entry has its fields, the version and
#      Velloran's icon;
#   3. the smoke test and velloran-host.exe run against the installed bundle, and the host
#      walks the demo file to the same MIDI as the build tree's bundle; the installed app
#      starts under Xvfb without a sound card, shows its window and quits cleanly;
#   4. a second install over it, then one over a bundle laid out as an older version would
#      be, leave exactly the new files (those of the zip) and the new version;
#   5. an install with the app unticked (/NOAPP) over it removes the app and its shortcut
#      and keeps the plug-in; installing again brings them back;
#   6. silent uninstall with the entry's QuietUninstallString: bundle, app, shortcut, guide,
#      uninstaller and entry are gone, the settings file in Public Documents stays.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dist="${VELLORAN_DIST:-$root/dist}"
build="${VELLORAN_WINDOWS_BUILD:-$root/build-windows}"
# shellcheck source=packaging/check-lib.sh
source "$root/packaging/check-lib.sh"
version="$(bash "$root/packaging/version.sh")"
setup="$dist/Velloran-$version-windows-x64-setup.exe"
zip="$dist/Velloran-$version-windows-x64.zip"
smoke="$build/tools/windows/velloran-smoke.exe"
host="$build/tools/host/velloran-host.exe"
built_bundle="$build/source/Velloran_artefacts/Release/VST3/Velloran.vst3"
icon="$root/resources/app/velloran.ico"

bash "$root/packaging/windows/setup-debian.sh"   # Wine, unzip and friends, when missing
[[ -f "$setup" && -f "$zip" && -f "$dist/SHA256SUMS" && -f "$smoke" && -f "$host" ]] || bash "$root/packaging/release.sh"

# Debian's wine64 puts no `wine` on PATH; its binaries live in the library folder.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$build/wine-release" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
export DISPLAY=   # everything here runs headless
windows_path() { local path; path="$(realpath -m "$1")"; printf 'Z:%s' "${path//\//\\}"; }
run() { "$wine" "$@"; local result=$?; "$wineserver" -w; return "$result"; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

[[ -d "$WINEPREFIX/drive_c" ]] || { "$wine" wineboot --init > "$work/wineboot.log" 2>&1; "$wineserver" -w; }
drive_c="$WINEPREFIX/drive_c"
vst3_dir="$drive_c/Program Files/Common Files/VST3"
installed="$vst3_dir/Velloran.vst3"
app_dir="$drive_c/Program Files/Quillmere/Velloran"
installed_app="$app_dir/Velloran.exe"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velloran.lnk"
settings="$drive_c/users/Public/Documents/Quillmere/Velloran/settings.xml"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velloran'

# A value of the uninstall entry, as Windows' reg.exe reports it; empty when absent.
reg_value() {
    "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
entry_exists() { "$wine" reg query "$uninstall_key" > /dev/null 2>&1; }
entry_absent() { ! entry_exists; }

# A clean start: nothing left from an earlier, interrupted run.
rm -rf "$installed" "$app_dir" "$shortcut" "$(dirname "$settings")"
"$wine" reg delete "$uninstall_key" /f > /dev/null 2>&1 || true
"$wineserver" -w

section "release files"
check "SHA256SUMS matches" bash -c "cd '$dist' && sha256sum --quiet -c SHA256SUMS"
for file in "$setup" "$zip"; do
    check "SHA256SUMS lists $(basename "$file")" grep -qF " $(basename "$file")" "$dist/SHA256SUMS"
done
check "the installer's ProductVersion is $version" \
    test "$(python3 "$root/packaging/windows/pe-version.py" "$setup" ProductVersion)" = "$version"
check "the installer is a 64-bit Windows program" grep -q 'PE32+ executable' <(file -b "$setup")
check "the installer shows Velloran's icon" python3 "$root/packaging/windows/has-icon.py" "$setup" "$icon"
mkdir -p "$work/zip"
unzip -q "$zip" -d "$work/zip"
top="Velloran-$version-windows-x64"
check "the zip has one top folder, $top" test "$(ls -A "$work/zip")" = "$top"
zip_root="$work/zip/$top"
zip_dll="$zip_root/Velloran.vst3/Contents/x86_64-win/Velloran.vst3"
zip_app="$zip_root/Velloran.exe"
expected="$(printf '%s\n' ./CHANGELOG.md ./INSTALL.txt ./LICENSE ./THIRD_PARTY_NOTICES.md \
    ./Velloran.vst3/Contents/x86_64-win/Velloran.vst3 ./Velloran.exe | LC_ALL=C sort)"
check "the zip holds exactly the bundle, the app, LICENSE, notices, changelog and INSTALL.txt" \
    test "$(file_list "$zip_root")" = "$expected"
check "the zip's LICENSE is the repository's (Windows line ends)" \
    cmp -s <(tr -d '\r' < "$zip_root/LICENSE") "$root/LICENSE"
check "the plug-in DLL's ProductVersion is $version" \
    test "$(python3 "$root/packaging/windows/pe-version.py" "$zip_dll" ProductVersion)" = "$version"
check "the shipped DLL is stripped ($(stat -c %s "$zip_dll") bytes)" is_stripped x86_64-w64-mingw32-objdump "$zip_dll"
check "the app is a 64-bit Windows program with a window" grep -q 'PE32+ executable (GUI)' <(file -b "$zip_app")
check "the app's ProductVersion is $version" \
    test "$(python3 "$root/packaging/windows/pe-version.py" "$zip_app" ProductVersion)" = "$version"
check "the app shows Velloran's icon" python3 "$root/packaging/windows/has-icon.py" "$zip_app" "$icon"
check "the shipped app is stripped ($(stat -c %s "$zip_app") bytes)" is_stripped x86_64-w64-mingw32-objdump "$zip_app"

section "silent install"
check "the installer exits 0 with /S" run "$setup" /S
check "the bundle is in C:\\Program Files\\Common Files\\VST3" test -f "$installed/Contents/x86_64-win/Velloran.vst3"
check "the installed bundle is the zip's" diff -r -q "$installed" "$zip_root/Velloran.vst3"
check "the uninstall entry exists" entry_exists
check "DisplayName is Velloran" test "$(reg_value DisplayName)" = Velloran
check "DisplayVersion is $version" test "$(reg_value DisplayVersion)" = "$version"
check "Publisher is Quillmere" test "$(reg_value Publisher)" = Quillmere
check "EstimatedSize is set ($(reg_value EstimatedSize))" test -n "$(reg_value EstimatedSize)"
uninstaller='"C:\Program Files\Quillmere\Velloran\Uninstall.exe"'
check "UninstallString names the uninstaller" test "$(reg_value UninstallString)" = "$uninstaller"
check "QuietUninstallString runs it with /S" test "$(reg_value QuietUninstallString)" = "$uninstaller /S"
check "the licence and notices are installed beside the uninstaller" \
    test -f "$app_dir/LICENSE.txt" -a -f "$app_dir/THIRD_PARTY_NOTICES.md"
check "the app is installed, the zip's" cmp -s "$installed_app" "$zip_app"
check "the Start menu has a Velloran shortcut" test -f "$shortcut"
check "the shortcut starts the installed app" \
    grep -qaF 'Velloran\Velloran.exe' <(tr -d '\0' < "$shortcut")
check "the guide is installed" test -f "$app_dir/Guide/guide.html" -a -f "$app_dir/Guide/images/window.png"
check "DisplayIcon is Velloran's icon" test "$(reg_value DisplayIcon)" = 'C:\Program Files\Quillmere\Velloran\Velloran.ico'
check "the icon file is Velloran's" cmp -s "$app_dir/Velloran.ico" "$icon"

section "the installed bundle works"
installed_win='C:\Program Files\Common Files\VST3\Velloran.vst3'
mkdir -p "$work/smoke-settings"
# Headless smoke checks with the settings in a scratch folder, then the settings check
# alone in the real Windows location, which the uninstaller must leave alone.
check "smoke test: identity, walk, state" env VELLORAN_SETTINGS_DIR="$(windows_path "$work/smoke-settings")" \
    "$wine" "$smoke" "$installed_win" identity walk state
check "smoke test: settings file in Public Documents" run "$smoke" "$installed_win" settings
check "the settings file exists" test -f "$settings"
walk() {   # <bundle DLL, Windows path> <output folder>
    mkdir -p "$2"
    VELLORAN_SETTINGS_DIR="$(windows_path "$work/smoke-settings")" run "$host" "$1" \
        --midi "$(windows_path "$root/tools/demo/walk-demo.mid")" \
        --out-midi "$(windows_path "$2/walked.mid")" --out-wav "$(windows_path "$2/walked.wav")" \
        > "$2/output.txt" 2>&1
}
check "velloran-host.exe walks the demo file through the build tree's bundle" \
    walk "$(windows_path "$built_bundle/Contents/x86_64-win/Velloran.vst3")" "$work/walk-build"
check "velloran-host.exe walks the demo file through the installed bundle" \
    walk "$installed_win\\Contents\\x86_64-win\\Velloran.vst3" "$work/walk-installed"
check "the installed bundle reports version $version" grep -qF "version:    $version" "$work/walk-installed/output.txt"
check "the installed bundle walks to the same MIDI as the build tree's" \
    cmp -s "$work/walk-installed/walked.mid" "$work/walk-build/walked.mid"
# A wineserver started without a display keeps using none: the app gets a fresh one.
"$wineserver" -k 2>/dev/null || true; "$wineserver" -w
app_run="$build/release-check/app"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$root/tools/windows/run-app.sh" "$installed_app" "$app_run" \
    > "$work/app-run.txt" 2>&1 && app_ok=1 || app_ok=0
sed 's/^/      /' "$work/app-run.txt"
check "the installed app starts without a sound card, shows its window and quits cleanly" test "$app_ok" = 1

section "installing over an installation"
check "a second install exits 0" run "$setup" /S
check "leaves exactly the new bundle" diff -r -q "$installed" "$zip_root/Velloran.vst3"
check "leaves the new app" cmp -s "$installed_app" "$zip_app"
# What an older version could have left: other files in the bundle, an older DLL, an
# entry with an older version.
mkdir -p "$installed/Contents/Resources" "$installed/Contents/x86_64-win/old"
printf '{"Version": "0.9.0"}\n' > "$installed/Contents/Resources/moduleinfo.json"
printf '[.ShellClassInfo]\n' > "$installed/desktop.ini"
printf 'older plug-in\n' > "$installed/Contents/x86_64-win/Velloran.vst3"
printf 'older helper\n' > "$installed/Contents/x86_64-win/old/helper.dll"
"$wine" reg add "$uninstall_key" /v DisplayVersion /d 0.9.0 /f > /dev/null 2>&1; "$wineserver" -w
check "an install over an older layout exits 0" run "$setup" /S
check "leaves exactly the new bundle, no file of the older one" diff -r -q "$installed" "$zip_root/Velloran.vst3"
check "the entry now says $version" test "$(reg_value DisplayVersion)" = "$version"

section "installing without the app"
check "an install with /NOAPP exits 0" run "$setup" /S /NOAPP
check "leaves no app" test ! -e "$installed_app"
check "leaves no Start-menu shortcut" test ! -e "$shortcut"
check "leaves the bundle" diff -r -q "$installed" "$zip_root/Velloran.vst3"
check "keeps the uninstall entry" entry_exists
check "installing again (the app ticked) exits 0" run "$setup" /S
check "brings the app back" cmp -s "$installed_app" "$zip_app"
check "brings the shortcut back" test -f "$shortcut"

section "silent uninstall"
# The command line as Windows would run it: a quoted program, then its arguments.
quiet="$(reg_value QuietUninstallString)"
quiet_program="$(sed -n 's/^"\([^"]*\)".*/\1/p' <<< "$quiet")"
read -r -a quiet_arguments <<< "${quiet#\"$quiet_program\"}"
# The uninstaller copies itself to a temporary folder and returns at once; waiting for the
# wineserver waits for that copy too.
check "the QuietUninstallString exits 0" run "$quiet_program" "${quiet_arguments[@]}"
check "the bundle is gone" test ! -e "$installed"
check "the app, the guide, the uninstaller and their folder are gone" test ! -e "$app_dir"
check "the Start-menu shortcut is gone" test ! -e "$shortcut"
check "the uninstall entry is gone" entry_absent
check "the settings file stays" test -f "$settings"

finish "Windows release check"
