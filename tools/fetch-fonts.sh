#!/usr/bin/env bash
# Fetches the four fonts the plug-in embeds, plus their SIL Open Font License
# texts, into resources/fonts/ (or the folder given as the first argument).
#
# The fonts are third-party files and are not committed: this script brings
# them from the npm registry at pinned versions and checks every package and
# every resulting file against a known SHA-256. Running it again when the
# files are already in place and intact does nothing.
#
#   @tamagui/font-dm-sans 1.144.4      DM Sans variable, italic variable, static Bold
#   @fontsource-variable/roboto 5.3.0  Roboto variable (width, weight), Latin subset
#   @fontsource/dm-sans 5.3.0          only for the DM Sans OFL text
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dest="${1:-$root/resources/fonts}"

# name of output file | sha256 of output file
outputs=(
  "DMSans-VariableFont_opsz,wght.ttf|89bb04dfe23de60f95d39251a4b6368f411ad436d20fd48b3fd3fa28a30157ae"
  "DMSans-Bold.ttf|7f5b8463e4c88e51ebc803105b9099def8163754f3a4453bb66f822878471499"
  "DMSans-Italic-VariableFont_opsz,wght.ttf|706283313585b1da5f3a2e04c530633e940a29606ac7e0d7169b681f8a638245"
  "Roboto-VariableFont_wdth,wght.ttf|cc3e40d8dea41416ed5e8e4f9d9c86024f36e44b09452fb8b223423e482f7ba3"
  "OFL-DMSans.txt|6fbd040a29c2037a765dfb9f2561e9965b5c95c6dcb5dce516089d63d5f17af7"
  "OFL-Roboto.txt|84044c09058803d87a241bd28abb4ce30a433d7db9c27a04da3efad6a0ca539c"
)

# package name@version | sha256 of the package tarball
packages=(
  "@tamagui/font-dm-sans@1.144.4|7f57f9b9fdbf4bf4da0ee451a9ec5d05a0e45594707301971498d3224879d8df"
  "@fontsource-variable/roboto@5.3.0|03510ae8a8159543ebef8d35280cf6821099ef3f61d31858458ac8bf1a8e983e"
  "@fontsource/dm-sans@5.3.0|48109b74c1a2758ce0274766b877132f023fde5325911f7172c43a5d4b5d8c7a"
)

sha_of() { sha256sum "$1" | cut -d' ' -f1; }

all_present() {
  local entry name sum
  for entry in "${outputs[@]}"; do
    name="${entry%%|*}"; sum="${entry##*|}"
    [[ -f "$dest/$name" && "$(sha_of "$dest/$name")" == "$sum" ]] || return 1
  done
}

if all_present; then
  echo "fonts: already in place in $dest"
  exit 0
fi

if ! command -v woff2_decompress >/dev/null; then
  echo "fonts: installing woff2 (woff2_decompress)"
  apt-get install -y --no-install-recommends woff2 >/dev/null \
    || { apt-get update >/dev/null && apt-get install -y --no-install-recommends woff2 >/dev/null; }
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for entry in "${packages[@]}"; do
  package="${entry%%|*}"; sum="${entry##*|}"
  name="$(cd "$work" && npm pack --silent "$package" | tail -n 1)"
  actual="$(sha_of "$work/$name")"
  if [[ "$actual" != "$sum" ]]; then
    echo "fonts: $package has sha256 $actual, expected $sum" >&2
    exit 1
  fi
  dir="$work/${name%.tgz}"
  mkdir -p "$dir"
  tar -xzf "$work/$name" -C "$dir"
done

dm="$work/tamagui-font-dm-sans-1.144.4/package"
rb="$work/fontsource-variable-roboto-5.3.0/package"
lic="$work/fontsource-dm-sans-5.3.0/package"

stage="$work/out"
mkdir -p "$stage"
cp "$dm/fonts/DMSans-VariableFont_opsz,wght.ttf" "$stage/"
cp "$dm/fonts/static/DMSans-Bold.ttf" "$stage/"
cp "$dm/fonts/DMSans-Italic-VariableFont_opsz,wght.ttf" "$stage/"
# The registry ships Roboto as WOFF2 only; the plug-in needs plain TrueType.
cp "$rb/files/roboto-latin-wdth-normal.woff2" "$stage/roboto.woff2"
woff2_decompress "$stage/roboto.woff2" >/dev/null
mv "$stage/roboto.ttf" "$stage/Roboto-VariableFont_wdth,wght.ttf"
rm "$stage/roboto.woff2"
cp "$lic/LICENSE" "$stage/OFL-DMSans.txt"
cp "$rb/LICENSE" "$stage/OFL-Roboto.txt"

for entry in "${outputs[@]}"; do
  name="${entry%%|*}"; sum="${entry##*|}"
  actual="$(sha_of "$stage/$name")"
  if [[ "$actual" != "$sum" ]]; then
    echo "fonts: $name has sha256 $actual, expected $sum" >&2
    exit 1
  fi
done

mkdir -p "$dest"
for entry in "${outputs[@]}"; do
  name="${entry%%|*}"
  mv -f "$stage/$name" "$dest/$name"
done
echo "fonts: fetched into $dest"
