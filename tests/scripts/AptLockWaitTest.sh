#!/usr/bin/env bash
# The scripts' package installs meet another package manager's lock: with a stand-in for apt-get on the
# PATH that refuses for a lock a few times and then succeeds, qv_apt_get waits and goes on, says so, and
# hands apt-get its lock timeout; with no time left it gives up at once and says why. Runs as any user:
# the stand-in is what sudo or env finds first.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The stand-in: refuses as apt 2.6 does while a count of refusals lasts, then records its arguments.
cat > "$work/apt-get" <<'STAND_IN'
#!/usr/bin/env bash
left="$(cat "$QV_TEST_DIR/refusals")"
if (( left > 0 )); then
    echo $((left - 1)) > "$QV_TEST_DIR/refusals"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
echo "$*" >> "$QV_TEST_DIR/calls"
STAND_IN
chmod +x "$work/apt-get"

# sudo, when the test is not root, passes the call straight on.
printf '#!/usr/bin/env bash\nexec "$@"\n' > "$work/sudo"
chmod +x "$work/sudo"

run() {
    # run REFUSALS WAIT_SECONDS: qv_apt_get update -qq under those conditions; output in $work/out.
    echo "$1" > "$work/refusals"
    rm -f "$work/calls"
    PATH="$work:$PATH" QV_TEST_DIR="$work" QV_APT_LOCK_WAIT="$2" \
        bash -c "source '$root/scripts/lib/apt.sh'; qv_apt_get update -qq" > "$work/out" 2>&1
}

# Two refusals, then the lock is free: one call gets through, after the wait was announced and its end said.
run 2 120
rc=$?
(( rc == 0 )) || fail "a wait that ends in a free lock returned $rc"
grep -q "waiting up to" "$work/out" || fail "the wait was not announced"
grep -q "free again" "$work/out" || fail "the end of the wait was not said"
[ "$(wc -l < "$work/calls" 2>/dev/null)" = 1 ] || fail "apt-get got through $(wc -l < "$work/calls" 2>/dev/null) times"
grep -q "DPkg::Lock::Timeout=" "$work/calls" || fail "apt-get was not given its lock timeout"
[ "$(grep -c "It is held by process 4242" "$work/out")" = 1 ] || fail "apt's line naming the holder is not shown once"

# No time to wait: the first refusal ends it, with apt's error and a plain word why.
run 5 0
rc=$?
(( rc == 100 )) || fail "a wait with no time left returned $rc, not apt-get's 100"
grep -q "gave up after waiting 0 s" "$work/out" || fail "the end of the wait is not said plainly"
[ -e "$work/calls" ] && fail "apt-get got through though the lock stayed"

# Any other failure of apt-get is returned at once, not waited on.
cat > "$work/apt-get" <<'OTHER'
#!/usr/bin/env bash
echo "E: Unable to locate package nosuchpackage" >&2
exit 100
OTHER
run 0 120
rc=$?
(( rc == 100 )) || fail "another error returned $rc"
grep -q "waiting" "$work/out" && fail "another error was waited on"

if (( failures > 0 )); then
    cat "$work/out"
    exit 1
fi

echo "the package lock wait: all cases passed"
