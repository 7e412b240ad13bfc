#!/usr/bin/env bash
# The Google refresh token in a real Secret Service: gnome-keyring in a D-Bus session of its own,
# on fresh folders. One process signs in and stores the token, a second one and secret-tool find
# it, no file under the folders holds it, a sign-out removes it. Exits 77 (skipped) only when the
# Secret Service cannot be started. Nothing secret is printed.
#
#   keychain-check.sh PROBE
set -euo pipefail
probe=$1

if [ -z "${TAV_IN_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null || {
        echo "SKIP: no dbus-run-session or gnome-keyring-daemon"
        exit 77
    }
    work=$(mktemp -d "${TMPDIR:-/tmp}/tavrine-keychain.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    status=0
    TAV_IN_SESSION=1 TAV_WORK=$work dbus-run-session -- bash "$0" "$probe" || status=$?
    exit $status
fi

work=$TAV_WORK
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
    XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset TAVRINE_DATA_DIR XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION

# A keyring with a password of its own: one without is kept in the clear.
password=$(head -c 18 /dev/urandom | base64)
if ! printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
    echo "SKIP: gnome-keyring-daemon does not start here"
    exit 77
fi
owned=0
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q "boolean true"; then
        owned=1
        break
    fi
    sleep 0.1
done
if [ $owned -eq 0 ]; then
    echo "SKIP: the Secret Service did not come up"
    exit 77
fi

PROBE_TOKEN="1//probe-$(head -c 24 /dev/urandom | base64 | tr '+/' '-_' | tr -d '=')"
export PROBE_TOKEN
lookup() {
    secret-tool lookup server org.tavrine.Tavrine.google user refresh-token 2>/dev/null || true
}
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

"$probe" signin || fail "signing in did not store the token"
"$probe" check || fail "a second process did not find the stored token"
[ "$(lookup)" = "$PROBE_TOKEN" ] || fail "secret-tool does not find the stored token"
if grep -rqF -- "$PROBE_TOKEN" "$work"; then
    fail "a file under the test's folders holds the token"
fi
"$probe" signout || fail "signing out did not revoke and remove the token"
[ -z "$(lookup)" ] || fail "the token is still stored after the sign-out"
"$probe" none || fail "the next start found a token"
[ $failed -eq 0 ] && echo "the token went to the Secret Service and left it with the sign-out"
exit $failed
