#!/usr/bin/env bash
# Fuzzing of every reader of outside input (the targets in fuzz/): Debian's clang with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, built in build-fuzz/.
#
#   scripts/fuzz.sh                        CI's form: builds the targets and runs each for QV_FUZZ_SECONDS
#                                          (default 15) from its committed seeds, QV_FUZZ_PARALLEL (default 2)
#                                          at a time. A crash, a hang, a leak or any sanitizer report fails
#                                          the run; the input that caused it is kept in build-fuzz/ci/TARGET/.
#   scripts/fuzz.sh --campaign [TARGET...] a long campaign (README): each target until QV_FUZZ_RUNS executions
#                                          (default 10,000,000), QV_FUZZ_PROCESSES (default 3) at a time, its
#                                          corpus kept from one campaign to the next in build-fuzz/campaign/;
#                                          QV_FUZZ_SECONDS, when set, ends each target's run earlier.
#   scripts/fuzz.sh --seeds                writes the seed corpora (fuzz/corpus/) and dictionaries
#                                          (fuzz/dict/) again, from the plug-in's own writers.
#   scripts/fuzz.sh --run TARGET [ARG...]  runs one target with libFuzzer's arguments; given a finding's
#                                          file, it runs that input once and shows the report again.
#
# A hang is an input that runs longer than QV_FUZZ_TIMEOUT seconds (default 1). QV_JOBS sets the
# build's parallel jobs. Every run happens under Xvfb: the modulator pages use the system clipboard.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build-fuzz"
mode="${1:-ci}"
[ $# -gt 0 ] && shift

case "$mode" in
    ci|--campaign|--seeds|--run|--one) ;;
    *) echo "usage: $0 [--campaign [TARGET...] | --seeds | --run TARGET [ARG...]]" >&2; exit 2 ;;
esac

# The targets, the text target first: the other state targets write their seeds from its seeds.
targets=(state_text vst3_state vst2_chunk preset_archive settings_file mpenv_preset mpenv_table steplfo_preset
         stepseq_preset)

build()
{
    "$root/scripts/install-deps.sh"

    # -O1 with line tables: the usual fuzzing build, quick to compile and readable in reports.
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" \
        -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
        -DQV_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_HOST=OFF >/dev/null
    cmake --build "$dir" -j "${QV_JOBS:-$(nproc)}" --target fuzz_targets
}

# Any report ends the run with the input kept. Leaks are looked for after each input that left memory
# allocated, and again at the end.
export ASAN_OPTIONS="detect_leaks=1 allocator_may_return_null=0 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 ${UBSAN_OPTIONS:-}"
timeout_seconds="${QV_FUZZ_TIMEOUT:-1}"

# libFuzzer's arguments for a target: its dictionary, the hang time, and a memory limit well above
# what any target needs (an input that makes the plug-in allocate more is a finding).
fuzzer_args()
{
    echo "-dict=$root/fuzz/dict/$1.dict -timeout=$timeout_seconds -rss_limit_mb=2560 -malloc_limit_mb=1024 -print_final_stats=1"
}

# Runs the rest of the command line under one X server of its own.
under_x()
{
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
}

# The same for targets run side by side: the page targets paste through the clipboard, which all clients
# of one server share, so two of them under one server read each other's text. The server picks a free
# display itself (-displayfd), which stays safe when several start at once. It admits only clients that
# hold its cookie: a program started with no DISPLAY opens ":0", which may be one of these, and a copy
# there replaced what a target was about to paste.
under_own_x()
{
    local numberFile authFile cookie rc=0
    numberFile="$(mktemp)"
    authFile="$(mktemp)"
    cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    xauth -q -f "$authFile" add :0 . "$cookie"
    Xvfb -displayfd 3 -auth "$authFile" -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
    local server=$!

    for _ in $(seq 200); do
        [ -s "$numberFile" ] && break
        sleep 0.05
    done

    local display
    display="$(head -n 1 "$numberFile")"
    rm -f "$numberFile"
    [ -n "$display" ] || { kill "$server" 2>/dev/null; rm -f "$authFile"; echo "fuzz.sh: Xvfb did not start" >&2; return 1; }
    # The server read every cookie of the file when it started; the client looks one up by display.
    xauth -q -f "$authFile" add ":$display" . "$cookie"

    local with without
    with="$(DISPLAY=":$display" XAUTHORITY="$authFile" "$dir/fuzz/qv_x_probe" 2>/dev/null)"
    without="$(DISPLAY=":$display" XAUTHORITY=/dev/null "$dir/fuzz/qv_x_probe" 2>/dev/null)"

    if [ "$with" = connected ] && [ "$without" = refused ]; then
        DISPLAY=":$display" XAUTHORITY="$authFile" "$@" || rc=$?
    else
        echo "fuzz.sh: the X server on :$display must admit only its cookie's holder (with it: $with; without: $without)" >&2
        rc=1
    fi

    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null || true
    rm -f "$authFile"
    return "$rc"
}

# One target: $1 name, $2 work folder, then libFuzzer's own arguments. The work folder gets the logs,
# the corpus the run adds to, and the inputs of any finding. Besides its seeds the target reads the
# inputs it once found harmful (tests/data/fuzz-findings/), so every run replays them.
#
# Leaks: libFuzzer's own search after each input that left memory allocated scans the whole heap, and the
# plug-in keeps caches between inputs: that took four fifths of the time. The run searches none; then
# every input of the corpus, the seeds and the findings runs again in one process (ten thousand at a
# time), and LeakSanitizer looks at what is left when it ends.
run_target()
{
    local name="$1" work="$2"
    shift 2
    mkdir -p "$work/corpus"
    local bin="$dir/fuzz/qv_fuzz_$name" seeds="$root/fuzz/corpus/$name" found="$root/tests/data/fuzz-findings/$name"
    local extra=()
    [ -d "$found" ] && extra=("$found")
    local rc=0
    # shellcheck disable=SC2046
    QV_FUZZ_HISTORY="$work/history" "$bin" $(fuzzer_args "$name") -detect_leaks=0 -artifact_prefix="$work/" "$@" \
        "$work/corpus" "$seeds" "${extra[@]}" >"$work/log" 2>&1 || rc=$?

    if [ "$rc" = 0 ]; then
        find "$work/corpus" "$seeds" "${extra[@]}" -type f -print0 \
            | xargs -0 -r -n 10000 "$bin" -timeout="$timeout_seconds" -rss_limit_mb=2560 >"$work/leaks.log" 2>&1 || rc=$?
    fi

    echo "$rc" >"$work/status"
}

# The last status line of a target's log: executions, coverage, corpus size; and what it found.
summarise()
{
    local name="$1" work="$2"
    local rc
    rc="$(cat "$work/status" 2>/dev/null || echo "?")"
    local execs cov corpus
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || true)"
    cov="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/log" | tail -1 | sed 's/cov: \([0-9]*\) ft: \([0-9]*\)/\1\/\2/' || true)"
    corpus="$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$work/log" | tail -1 | cut -d' ' -f2 || true)"
    printf '%-16s executions %-10s cov/ft %-12s corpus %-14s' "$name" "${execs:-?}" "${cov:-?}" "${corpus:-?}"

    if [ "$rc" = 0 ]; then
        echo "ok"
    else
        echo "FAILED (exit $rc): $(ls "$work" | grep -E '^(crash|timeout|leak|oom|slow-unit)-' | tr '\n' ' ')"
        grep -hE "ERROR:|==qv-fuzz==|runtime error|SUMMARY" "$work/log" "$work/leaks.log" 2>/dev/null | head -5 | sed 's/^/    /'
    fi
}

case "$mode" in
    --seeds)
        build
        export QV_FUZZ_STATE_SEEDS="$root/fuzz/corpus/state_text"

        for name in "${targets[@]}"; do
            rm -rf "$root/fuzz/corpus/$name"
            mkdir -p "$root/fuzz/corpus/$name" "$root/fuzz/dict"
            QV_FUZZ_SEEDS="$root/fuzz/corpus/$name" QV_FUZZ_DICT="$root/fuzz/dict/$name.dict" \
                under_x "$dir/fuzz/qv_fuzz_$name" >/dev/null 2>&1 || { echo "$name: writing its seeds failed" >&2; exit 1; }
            echo "$name: $(ls "$root/fuzz/corpus/$name" | wc -l) seeds, $(du -sk "$root/fuzz/corpus/$name" | cut -f1) KB"
        done
        ;;

    --one)
        # Internal: one target of a ci or campaign run, under an X server of its own.
        under_own_x run_target "$@"
        ;;

    --run)
        [ $# -ge 1 ] || { echo "usage: $0 --run TARGET [ARG...]" >&2; exit 2; }
        name="$1"
        shift
        [ -x "$dir/fuzz/qv_fuzz_$name" ] || build
        # shellcheck disable=SC2046
        under_x "$dir/fuzz/qv_fuzz_$name" $(fuzzer_args "$name") "$@"
        ;;

    ci|--campaign)
        build
        selected=("${targets[@]}")
        [ "$mode" = --campaign ] && [ $# -gt 0 ] && selected=("$@")

        if [ "$mode" = ci ]; then
            parallel="${QV_FUZZ_PARALLEL:-2}"
            base="$dir/ci"
            rm -rf "$base"
            limit=(-max_total_time="${QV_FUZZ_SECONDS:-15}")
        else
            parallel="${QV_FUZZ_PROCESSES:-3}"
            base="$dir/campaign"
            limit=(-runs="${QV_FUZZ_RUNS:-10000000}")
            [ -n "${QV_FUZZ_SECONDS:-}" ] && limit+=(-max_total_time="$QV_FUZZ_SECONDS")
        fi

        # Each target in a shell of this script's own (--one), each under an X server of its own.
        start=$SECONDS
        printf '%s\n' "${selected[@]}" \
            | xargs -P "$parallel" -I{} bash "$root/scripts/fuzz.sh" --one {} "$base/{}" "${limit[@]}"

        echo "fuzzing: $((SECONDS - start)) s"
        failed=0

        for name in "${selected[@]}"; do
            summarise "$name" "$base/$name"
            [ "$(cat "$base/$name/status" 2>/dev/null || echo 1)" = 0 ] || failed=1
        done

        exit "$failed"
        ;;
esac
