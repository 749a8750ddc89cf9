# Sourced by the scripts that install Debian packages. qv_apt_get runs apt-get (through sudo when not
# root) and waits while another package manager holds the package database: a fresh machine often runs
# its own updates in its first minutes. Once a try has met the lock and the wait is announced, installs
# wait inside apt (DPkg::Lock::Timeout); apt 2.6's "update" does not wait for the lock of its lists, so
# it is tried again every few seconds until the same time is up. QV_APT_LOCK_WAIT sets the seconds
# (default 600).

qv_apt_lock_wait="${QV_APT_LOCK_WAIT:-600}"

qv_apt_get() {
    local sudo_cmd="" deadline=$((SECONDS + qv_apt_lock_wait)) waited=-1 rc errors lock_wait=0 started
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    errors="$(mktemp)"

    while true; do
        rc=0
        started=$SECONDS
        # The first try does not wait, so that a wait can be announced; later ones wait inside apt for
        # what is left of the time. The C locale keeps apt's lock messages recognisable.
        $sudo_cmd env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2>"$errors" || rc=$?

        if (( rc == 0 )) || ! grep -qE "Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock" "$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            (( rc == 0 && waited >= 0 )) && echo "apt-get: the package database is free again after $((SECONDS - waited)) s; going on" >&2
            return "$rc"
        fi

        # apt names the holder; said once when the wait starts and again when it ends.
        if (( SECONDS >= deadline )); then
            cat "$errors" >&2
            rm -f "$errors"
            echo "apt-get $*: gave up after waiting ${qv_apt_lock_wait} s for another package manager (named above)" \
                 "to release the package database; run this again once it has finished (QV_APT_LOCK_WAIT sets the wait)" >&2
            return "$rc"
        fi

        if (( waited < 0 )); then
            cat "$errors" >&2
            waited=$SECONDS
            echo "apt-get: another package manager holds the package database; waiting up to $((deadline - SECONDS)) s for it" >&2
        fi

        (( SECONDS - started < 5 )) && sleep 5
        lock_wait=$((deadline - SECONDS))
        (( lock_wait < 0 )) && lock_wait=0
    done
}
