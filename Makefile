# Convenience targets; the Linux build and tests are run by tools/run-main.sh and
# tools/run-tests.sh (see README.md).
.PHONY: windows windows-smoke

# Velloran.vst3 for Windows x64 and the Windows host tool, cross-built into build-windows/.
windows:
	bash tools/windows/build.sh

# The Windows build's smoke test under Wine.
windows-smoke: windows
	bash tools/windows/run-smoke.sh
