#!/usr/bin/env bash
# A Debian trixie root for what bookworm lacks: loongarch64's cross compiler
# (g++ 14), qemu 10 (its qemu-user runs what trixie's C library starts with,
# its qemu-system boots loong64's kernel) with its EFI firmware, and a
# lintian that knows the architecture. Made once per machine with
# debootstrap into the kernel cache (tests/kernel_cache.sh), outside any
# build; its programs run from the wrappers in its bin folder, inside the
# root, with this machine's folders at their own paths.
#   trixie_root.sh make   makes the root where it is missing (as root, or
#                         anyone who may write the cache and debootstrap),
#                         prints the wrappers' folder
#   trixie_root.sh bin    prints that folder, or fails where no root is made
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/kernel_cache.sh
. "$here/../tests/kernel_cache.sh"

# (debootstrap follows no virtual package: lintian's perl-openssl-abi-3 is
# perl-openssl-defaults'.)
PACKAGES="g++-loongarch64-linux-gnu qemu-user qemu-system-misc qemu-efi-loongarch64
  lintian perl-openssl-defaults"
# The programs of the root that the builds and the kernel tests run.
TOOLS="loongarch64-linux-gnu-* qemu-loongarch64 qemu-system-loongarch64 lintian"

dir=$(cache_root)/trixie-root-$(echo "trixie $PACKAGES" | md5sum | cut -c1-8)

# The one wrapper that the others call: the program named, inside the root,
# in a mount namespace of its own where this machine's folders that builds
# and tests work in are bound at their own paths (every top-level folder
# that is not the system's, /tmp, the kernel cache, GoogleTest's source,
# the working folder), and the working folder kept. Without root, a user
# namespace maps the caller to root in it.
write_run() {  # FILE
  cat >"$1" <<EOF
#!/bin/sh
# Runs PROGRAM ARGS... in the trixie root $dir/root.
root=$dir/root
cache=$(cache_root)
EOF
  cat >>"$1" <<'EOF'
user=
[ "$(id -u)" = 0 ] || user=-r
exec unshare $user --mount --propagation private /bin/sh -c '
  root=$1 cache=$2 cwd=$3
  shift 3
  bind() {
    [ -d "$1" ] || return 0
    mkdir -p "$root$1" && mount --rbind "$1" "$root$1"
  }
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  for d in /*; do
    case $d in
    /bin | /boot | /dev | /etc | /lib | /lib32 | /lib64 | /libx32 | /lost+found | \
      /proc | /run | /sbin | /sys | /usr | /var) ;;
    *) bind "$d" ;;
    esac
  done
  bind "$cache"
  bind /usr/src/googletest
  case $cwd in "$cache"/* | /usr/* | /var/*) bind "$cwd" ;; esac
  exec chroot "$root" /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$cwd" "$@"
' sh "$root" "$cache" "$PWD" "$@"
EOF
  chmod +x "$1"
}

make_root() {
  [ ! -x "$dir/bin/run" ] || return 0
  mkdir -p "$(dirname "$dir")"
  exec 9>"$dir.lock"
  flock 9
  [ ! -x "$dir/bin/run" ] || return 0
  command -v debootstrap >/dev/null || {
    echo "trixie_root.sh: no debootstrap (apt-get install debootstrap)" >&2
    exit 1
  }
  local tmp t
  rm -rf "$dir.new"
  tmp=$dir.new
  mkdir -p "$tmp/bin"
  # Depends only, as apt-get --no-install-recommends: what the root runs
  # is named above.
  debootstrap --variant=minbase --include="$(echo $PACKAGES | tr ' ' ,)" trixie "$tmp/root" \
    "$(debian_mirror)" >"$tmp/debootstrap.log" 2>&1 || {
    tail -n 30 "$tmp/debootstrap.log" >&2
    echo "trixie_root.sh: debootstrap failed (the whole log: $tmp/debootstrap.log)" >&2
    exit 1
  }
  rm -rf "$tmp/root/var/cache/apt/archives"/*.deb "$tmp/root/usr/share/doc" \
    "$tmp/root/usr/share/man" "$tmp/root/usr/share/locale"
  write_run "$tmp/bin/run"
  # Each program a wrapper of its own name, so that CMake finds the
  # compiler's binutils beside it by the triple's prefix.
  for t in $(cd "$tmp/root/usr/bin" && ls $TOOLS); do
    printf '#!/bin/sh\nexec %s %s "$@"\n' "$dir/bin/run" "$t" >"$tmp/bin/$t"
    chmod +x "$tmp/bin/$t"
  done
  # The wrappers name the root's final place.
  mv "$tmp" "$dir"
}

case ${1-} in
make)
  make_root
  echo "$dir/bin"
  ;;
bin)
  [ -x "$dir/bin/run" ] || {
    echo "trixie_root.sh: no trixie root at $dir (bash $0 make, as root)" >&2
    exit 1
  }
  echo "$dir/bin"
  ;;
*)
  echo "usage: trixie_root.sh make | bin" >&2
  exit 2
  ;;
esac
