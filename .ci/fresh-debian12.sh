#!/usr/bin/env bash
# The README's commands as a new user meets them: makes a fresh Debian 12 root with debootstrap
# (minbase, with the standard bookworm, bookworm-updates and bookworm-security sources), clones
# this checkout's commit into it and runs each command given there, as root, one after the other.
# Prints each command's summary lines as they come, then its exit status, its time and what the
# root holds; on a failure the end of its output, and stops. scripts/demo.sh must install none of
# the test suite's heavy packages (browsers, emscripten, Mono).
# Needs root on a Debian host (installs debootstrap when it is missing).
#
# Usage: .ci/fresh-debian12.sh COMMAND...   (e.g. scripts/demo.sh scripts/test.sh)
#   NKB_FRESH_CACHE  where the downloaded .debs are kept between runs (default
#                    /tmp/nkb-fresh-debian12-cache); apt checks each against the signed indexes
#   NKB_FRESH_KEEP=1 keeps the root afterwards (its path is printed), unmounted
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

mirror=http://deb.debian.org/debian
cache="${NKB_FRESH_CACHE:-/tmp/nkb-fresh-debian12-cache}"
heavy=(chromium firefox-esr webkit2gtk-driver emscripten mono-runtime)
summary='^(setup: |build/app/nkb-host |fuzz: |bench-guard: |FAIL |Done [0-9]+ runs|[0-9]+% tests passed|'
summary+='[A-Za-z-]+: [0-9]+ passed, [0-9]+ failed|.*(: error:|FAILED|CMake Error))'

if [[ $# -eq 0 ]]; then
    echo "usage: $0 COMMAND..." >&2
    exit 2
fi

minutes() {  # SECONDS
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

retry() {  # COMMAND...: up to 4 tries, a failed download being the usual cause
    local try
    for try in 1 2 3; do
        "$@" && return 0
        echo "fresh: '$1' failed (try $try of 4); trying again in $((try * 20)) s" >&2
        sleep $((try * 20))
    done
    "$@"
}

if ! command -v debootstrap >/dev/null; then
    retry apt-get -qq update
    DEBIAN_FRONTEND=noninteractive retry apt-get -qq install -y debootstrap >/dev/null
fi

root="$(mktemp -d /tmp/nkb-fresh-debian12.XXXXXX)"
mounts=()
cleanup() {
    # What the commands left running inside (a browser, Xvfb) would keep the mounts busy.
    local proc
    for proc in /proc/[0-9]*; do
        if [[ "$(readlink "$proc/root" 2>/dev/null)" == "$root" ]]; then
            kill -KILL "${proc#/proc/}" 2>/dev/null || true
        fi
    done
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount --lazy "${mounts[i]}"
    done
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        echo "fresh: something is still mounted under $root: left as it is" >&2
    elif [[ -n "${NKB_FRESH_KEEP:-}" ]]; then
        echo "fresh: the root is kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The root: Debian's minimal base and the CA certificates package (the network may reach the
# registries only through a proxy whose authorities this host trusts).
mkdir -p "$cache/debootstrap" "$cache/apt/partial"
started=$SECONDS
bootstrap() {
    find "$root" -mindepth 1 -maxdepth 1 -exec rm -rf --one-file-system {} +
    debootstrap --variant=minbase --include=ca-certificates --cache-dir="$cache/debootstrap" \
        bookworm "$root" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail -n 5 "$cache/debootstrap.log" >&2; return 1; }
}
retry bootstrap
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror}-security bookworm-security main
EOF
cp /etc/hosts /etc/resolv.conf "$root/etc/"
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
chroot "$root" update-ca-certificates >/dev/null
echo "fresh: Debian 12 root made in $(minutes $((SECONDS - started))) ($root)"

mount_in() {  # mount's arguments, the target last
    mount "$@"
    mounts+=("${*: -1}")
}
mount_in -t proc proc "$root/proc"
mount_in --bind /sys "$root/sys"
mount_in --bind /dev "$root/dev"
mount_in --bind /dev/pts "$root/dev/pts"
mount_in -t tmpfs -o mode=1777 shm "$root/dev/shm"
# The packages apt downloads in the root are kept between runs.
mount_in --bind "$cache/apt" "$root/var/cache/apt/archives"

git init -q "$root/root/nkb"
git -C "$root/root/nkb" fetch -q "$repo" HEAD
git -C "$root/root/nkb" checkout -q --detach FETCH_HEAD
echo "fresh: cloned $(git -C "$root/root/nkb" log -1 --format='%h %s')"

environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    LANG=C.UTF-8 NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
for variable in CI http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    if [[ -n "${!variable:-}" ]]; then
        environment+=("$variable=${!variable}")
    fi
done

for command in "$@"; do
    echo "== $command (in the fresh root)"
    log="$cache/$(basename "${command%% *}").log"
    started=$SECONDS
    set +e
    # shellcheck disable=SC2086 # a command is its words
    chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/bash -c 'cd /root/nkb && exec "$@"' \
        bash $command </dev/null 2>&1 | tee "$log" | grep --line-buffered -E "$summary"
    status=${PIPESTATUS[0]}
    set -e
    packages="$(chroot "$root" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')"
    size="$(du -sx --block-size=1M --exclude="$root/var/cache/apt/archives" "$root" | cut -f1)"
    echo "== $command: exit $status after $(minutes $((SECONDS - started)));" \
        "the root holds $packages packages, $size MB besides the downloaded .debs"
    if [[ "$status" != 0 ]]; then
        echo "-- the end of its output ($log):"
        tail -n 80 "$log"
        exit "$status"
    fi
    if [[ "$command" == scripts/demo.sh ]]; then
        present=()
        for package in "${heavy[@]}"; do
            if chroot "$root" dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
                grep -q 'install ok installed'; then
                present+=("$package")
            fi
        done
        if [[ ${#present[@]} -gt 0 ]]; then
            echo "fresh: scripts/demo.sh installed ${present[*]}, which the demo does not need" >&2
            exit 1
        fi
        echo "fresh: none of ${heavy[*]} is installed"
    fi
done
