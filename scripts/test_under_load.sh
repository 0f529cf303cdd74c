#!/usr/bin/env bash
# Runs the tests beside one CPU-bound busy process per core, as on a machine that is compiling
# something else, and prints the load average that made and the tests' result. CI does not run it
# (it would double the stage's time).
#
#   scripts/test_under_load.sh [BUILD_FOLDER] [CTEST_ARGUMENTS...]
#
# BUILD_FOLDER is build/ by default; CTEST_ARGUMENTS take the place of the default "-LE long" (every
# test but the long ones), e.g. "-L long" or "-R IniFiles". Exits with ctest's status.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
if [[ $# -gt 0 && $1 != -* ]]; then
    build=$1
    shift
fi
if [[ ! -f $build/CTestTestfile.cmake ]]; then
    echo "no tests in $build: configure and build it first" >&2
    exit 2
fi
if [[ $# -eq 0 ]]; then
    set -- -LE long
fi
cores=$(nproc)
samples=$(mktemp)
busy=()
sampler=

# The busy processes and the sampler go whatever ends the run: the tests' end, an error, Ctrl+C.
stop() {
    local pid
    for pid in "${busy[@]}" $sampler; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -f "$samples"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for ((i = 0; i < cores; ++i)); do
    (while :; do :; done) &
    busy+=($!)
done
# The one-minute load average every five seconds while the tests run.
(while :; do
    cut -d' ' -f1 /proc/loadavg >>"$samples"
    sleep 5
done) &
sampler=$!

echo "$cores busy processes started; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$SECONDS
status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$cores" "$@") || status=$?
cut -d' ' -f1 /proc/loadavg >>"$samples"

awk -v cores="$cores" -v secs=$((SECONDS - start)) '
    { sum += $1; if ($1 > max) max = $1; if (NR == 1 || $1 < min) min = $1 }
    END { printf "load average during the run (1 min, %d samples over %d s, %d cores): mean %.1f, min %.1f, max %.1f\n",
              NR, secs, cores, sum / NR, min, max }' "$samples"
if [[ $status -eq 0 ]]; then
    echo "result: every test passed under load (ctest $*)"
else
    echo "result: FAILED under load, ctest exited $status (ctest $*)"
fi
exit "$status"
