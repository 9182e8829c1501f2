# Convenience targets; the Linux build and tests are run by tools/run-main.sh and
# tools/run-tests.sh (see README.md), the release files by the scripts in packaging/.
.PHONY: windows windows-smoke release release-linux release-check windows-release-check daw-check

# Velloran.vst3 for Windows x64 and the Windows host tool, cross-built into build-windows/.
windows:
	bash tools/windows/build.sh

# The Windows build's smoke test under Wine.
windows-smoke: windows
	bash tools/windows/run-smoke.sh

# Every release file in dist/: the Windows installer and zip, the Linux tarball and .deb,
# SHA256SUMS (includes the Windows cross build).
release:
	bash packaging/release.sh

# Only the Linux release files and their checksums.
release-linux:
	bash packaging/release-linux.sh

# The Linux release files as shipped: checksums, layout, versions, lintian, the unpacked
# bundles walking the demo file (makes the files first when dist/ lacks them).
release-check:
	bash packaging/check-release-linux.sh

# The Windows installer and zip under Wine: silent install, over-install, uninstall
# (makes every release file first when dist/ lacks the Windows ones).
windows-release-check:
	bash packaging/windows/check-release.sh

# Velloran inside Ardour 7 (headless): the walk through a synth, the Test Tone, auto walk on
# the session's grid before and after a tempo change, and save and reopen, all checked from
# Ardour's render and its saved session, for the built bundle and the .deb's bundle.
daw-check:
	bash tests/daw/run-daw-check.sh
