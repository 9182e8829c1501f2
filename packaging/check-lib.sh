# Shared by the release checks (sourced): one way to report a check and keep going, so a
# run lists every failure, not only the first.
status=0
check() {   # <description> <condition...>
    local what="$1"; shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; status=1; fi
}
section() { echo "== $*"; }
finish() {   # <name of the check>
    if ((status)); then echo "$1 FAILED"; else echo "$1 passed"; fi
    exit "$status"
}
# The names of every file under a folder, relative to it, sorted.
file_list() { (cd "$1" && find . -type f | LC_ALL=C sort); }
# No symbol table and no debug sections left in a binary: is_stripped <objdump> <file>
is_stripped() {
    ! "$1" -h "$2" | grep -qE ' \.(debug|zdebug)' && [[ "$("$1" -t "$2" | grep -cE '^\[?[ 0-9a-f]{8,}')" -eq 0 ]]
}
