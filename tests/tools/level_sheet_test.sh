#!/bin/sh
# tools/level-sheet runs the game of the one build it is told (never the
# newest of any), with the caller's paths, and says so plainly when that
# build has no game: level_sheet_test.sh PATH/TO/tools/level-sheet
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A stand-in game that writes down how it was called.
mkdir -p "$work/mine" "$work/empty" "$work/caller"
cat >"$work/mine/kickstand" <<STUB
#!/bin/sh
echo "\$@" >"$work/called"
STUB
chmod +x "$work/mine/kickstand"

# A build folder and FILE relative to the caller's folder.
(cd "$work/caller" && "$tool" --build-dir ../mine sheet.png) || fail "--build-dir run failed"
[ "$(cat "$work/called" 2>/dev/null)" = "--level-sheet $work/caller/sheet.png" ] ||
    fail "the build's game was not called with the caller's FILE: $(cat "$work/called" 2>/dev/null)"

# Each fault: its exit code and the words its message must hold.
check() {
    expected=$1 words=$2
    shift 2
    message=$("$tool" "$@" 2>&1 >/dev/null)
    code=$?
    [ "$code" = "$expected" ] || fail "$*: exit $code, expected $expected"
    case "$message" in *"$words"*) ;; *) fail "$*: message \"$message\" lacks \"$words\"" ;; esac
}
check 1 "no game built in $work/empty" --build-dir "$work/empty"
check 2 "not both" --preset release --build-dir "$work/mine"
check 2 "needs a value" --build-dir
check 2 "unknown option --newest" --newest
check 2 "one FILE only" --build-dir "$work/mine" a.png b.png

[ "$failures" = 0 ] || exit 1
echo "level-sheet: all cases passed"
