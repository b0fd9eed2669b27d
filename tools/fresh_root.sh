#!/usr/bin/env bash
# Runs a command in a clone of this repository's last commit inside a new minimal Debian 12
# root that has nothing installed but git, as a new user's machine starts: so that the README's
# commands are tried where users start, not on a developer's machine with everything installed.
#
#   tools/fresh_root.sh 'COMMAND'              # a new root, removed afterwards
#   tools/fresh_root.sh --keep DIR 'COMMAND'   # make the root in DIR, or reuse the one there
#
# Needs root (debootstrap, mounts and chroot) and this machine's Debian package source; a new
# root takes a few minutes and about 350 MB. Uncommitted changes are not in the clone.
set -euo pipefail
keep=""
if [ "${1:-}" = "--keep" ]; then
  keep=$2
  shift 2
fi
[ $# -eq 1 ] || { echo "usage: tools/fresh_root.sh [--keep DIR] 'COMMAND'" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "fresh_root: must run as root" >&2; exit 2; }
repository=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null

root=${keep:-$(mktemp -d /tmp/sarvik-root.XXXXXX)}
if [ ! -x "$root/usr/bin/git" ]; then
  # The mirror this machine installs from, in either form of apt's source lists.
  mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
  echo "fresh_root: new Debian 12 root in $root from $mirror" >&2
  debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; exit 1; }
fi

unmount() {
  for point in dev/shm dev proc; do umount "$root/$point" 2>/dev/null || true; done
}
finish() {
  unmount
  # Removed only when nothing of this machine is still mounted inside it.
  if [ -z "$keep" ] && ! mountpoint -q "$root/proc" && ! mountpoint -q "$root/dev"; then
    rm -rf "$root" "$root.log"
  fi
}
trap finish EXIT
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/dev/shm"
# The machine's own certificate authorities, so that its package source answers inside too.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >/dev/null 2>&1 || true
fi
registry=$(npm config get registry 2>/dev/null || true)
rm -rf "$root/root/sarvik"
git clone -q "$repository" "$root/root/sarvik"
echo "fresh_root: running in a fresh clone: $1" >&2
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  TERM=dumb DEBIAN_FRONTEND=noninteractive ${registry:+npm_config_registry=$registry} \
  /bin/bash -c "cd /root/sarvik && $1"
