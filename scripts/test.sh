#!/usr/bin/env bash
# Checks the include layers of src/ (scripts/check-layers.sh), builds everything and runs every test
# (unit and host-level, the editor under Xvfb), a short benchmark run and the long editor soak.
#
#   scripts/test.sh           the Release build in build/ and every test
#   scripts/test.sh --tsan    a ThreadSanitizer build in build-tsan/ of the plug-ins, the host-level
#                             tests and the two-thread tests of the editor's parts, running the
#                             parameter thread-safety, hostile-state, settings-file, meter-thread and
#                             instance-lifetime tests
#   scripts/test.sh --asan    the same with AddressSanitizer, in build-asan/, and the unit tests'
#                             editor soak besides
#
# With a sanitizer, QV_SANITIZER_TESTS picks other tests of those two kinds (a ctest name pattern; '.'
# for all of them); any report of the sanitizer fails the run, a leak included.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

sanitizer=""
case "${1:-}" in
    "") ;;
    --tsan) sanitizer=thread ;;
    --asan) sanitizer=address ;;
    *) echo "usage: $0 [--tsan | --asan]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh"

# -noreset: otherwise the server resets whenever its last client leaves, which happens between test
# processes; with it every test meets the same server, its window-manager atoms still interned.
xvfb_server="-screen 0 1280x1024x24 -noreset"

if [ -z "$sanitizer" ]; then
    # The layers of src/ first: a wrong include fails the run before the build takes its time.
    "$root/scripts/check-layers.sh"
    "$root/scripts/build.sh"
    cd "$root/build"
    xvfb-run -a -s "$xvfb_server" ctest --output-on-failure -j "${QV_TEST_JOBS:-2}"
    xvfb-run -a -s "$xvfb_server" cmake --build . --target editor_soak
    exit 0
fi

dir="$root/build-${1#--}"
jobs="${QV_JOBS:-$(nproc)}"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_SANITIZER="$sanitizer" >/dev/null
targets="qv_host_tests qv_thread_tests"
[ "$sanitizer" = address ] && targets="$targets qv_unit_tests"
cmake --build "$dir" -j "$jobs" --target $targets

# halt_on_error: the first report fails the test with the sanitizer's exit code. Each test runs in a
# process of its own (ctest), so that the reports name the functions of the library loaded last.
# LeakSanitizer passes over only what scripts/lsan.supp names.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp ${TSAN_OPTIONS:-}"
export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1 ${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp ${LSAN_OPTIONS:-}"
tests="${QV_SANITIZER_TESTS:-ParameterThreadSafety|HostileState|HostileChunks|SettingsFile|MeterThreads|InstanceLifetime}"

cd "$dir"
xvfb-run -a -s "$xvfb_server" ctest --output-on-failure -L "host|threads" -R "$tests" -j "${QV_TEST_JOBS:-2}"

# The editor opened and closed while another thread processes audio: a window, a timer or a listener
# that outlives its editor shows as a leak or a use after free.
if [ "$sanitizer" = address ]; then
    xvfb-run -a -s "$xvfb_server" ctest --output-on-failure -L editor -R "EditorSoak"
fi
