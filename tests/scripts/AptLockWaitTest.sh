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

# The stand-in: refuses as apt 2.6 does while a count of refusals lasts (only calls whose arguments hold
# QV_TEST_REFUSE_ON, when set), then records its arguments. It speaks German as apt does when the locale
# asks for it (gettext: LANGUAGE unless the locale is C, then LC_ALL, LC_MESSAGES, LANG).
cat > "$work/apt-get" <<'STAND_IN'
#!/usr/bin/env bash
left="$(cat "$QV_TEST_DIR/refusals")"
if (( left > 0 )) && [[ -z "${QV_TEST_REFUSE_ON:-}" || " $* " == *" $QV_TEST_REFUSE_ON "* ]]; then
    echo $((left - 1)) > "$QV_TEST_DIR/refusals"
    locale="${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}}"
    if [[ "$locale" != C && "$locale" != C.* && "$locale" != POSIX && "${LANGUAGE:-$locale}" == de* ]]; then
        echo "E: Sperre /var/lib/apt/lists/lock konnte nicht erlangt werden. Sie wird von Prozess 4242 (apt-get) gehalten." >&2
        echo "E: Das Verzeichnis /var/lib/apt/lists/ kann nicht gesperrt werden." >&2
    else
        echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
        echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    fi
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

# A machine whose apt speaks German: the helper asks apt for its C-locale messages and still knows the
# lock when it meets it.
echo 1 > "$work/refusals"
rm -f "$work/calls"
PATH="$work:$PATH" QV_TEST_DIR="$work" QV_APT_LOCK_WAIT=120 LANG=de_DE.UTF-8 LANGUAGE=de LC_ALL= \
    bash -c "source '$root/scripts/lib/apt.sh'; qv_apt_get update -qq" > "$work/out" 2>&1
rc=$?
(( rc == 0 )) || fail "under a German locale the lock was not waited for (returned $rc)"
grep -q "waiting up to" "$work/out" || fail "under a German locale the wait was not announced"

# The scripts that install packages go through the helper for every apt-get call: each one meets the
# lock once, on its update and then on its install, and goes on. dpkg-query finds nothing installed.
printf '#!/usr/bin/env bash\nexit 1\n' > "$work/dpkg-query"
chmod +x "$work/dpkg-query"

for script in "install-deps.sh" "install-cross-deps.sh windows-x64"; do
    for step in update install; do
        echo 1 > "$work/refusals"
        rm -f "$work/calls"
        PATH="$work:$PATH" QV_TEST_DIR="$work" QV_APT_LOCK_WAIT=120 QV_TEST_REFUSE_ON="$step" \
            bash $root/scripts/$script > "$work/out" 2>&1
        rc=$?
        (( rc == 0 )) || fail "$script returned $rc when its $step met the lock"
        grep -q "waiting up to" "$work/out" || fail "$script did not wait when its $step met the lock"
        grep -qw install "$work/calls" 2>/dev/null || fail "$script installed nothing after its $step met the lock"
    done
done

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
