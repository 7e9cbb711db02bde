#!/usr/bin/env bash
# Kernels built from Debian's Linux source, for the machines Debian has no
# kernel of: tests/kernels/ARCH.config is the machine's fragment,
# tests/kernels/patches/ARCH-*.patch what its build needs mended.
#   kernel_build.sh ARCH    builds once; prints the directory that holds
#                           vmlinux (what qemu's -kernel takes) and version
# ARCH is a name in cmake/architectures.tsv. The kernels go into the cache
# of tests/kernel.sh (MAIN_KERNEL_CACHE, else /var/cache/main-kernels where
# writable, else ~/.cache/main-kernels); make runs MAIN_KERNEL_BUILD_JOBS
# jobs, else nproc's.
#
# tests/kernels/common.config and then the machine's fragment are
# allnoconfig's KCONFIG_ALLCONFIG, or, when the fragment's first line is
# "# start: NAME_defconfig", merged into that defconfig.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")

SOURCE_PACKAGE=linux-source-6.1

# shellcheck source=kernel_cache.sh
. "$here/kernel_cache.sh"

die() { echo "kernel_build.sh: $*" >&2; exit 1; }

# The kernel's name of the architecture, and the file qemu boots.
kernel_arch() {  # ARCH -> KARCH IMAGE
  case $1 in
  mips | mips64 | mipsr6el | mips64r6el) echo mips vmlinux ;;
  powerpc | ppc64) echo powerpc vmlinux ;;
  sparc64) echo sparc vmlinux ;;
  m68k) echo m68k vmlinux ;;
  alpha) echo alpha vmlinux ;;
  hppa) echo parisc vmlinux ;;
  # r2d's loader copies the file raw to where the zImage is linked.
  sh4) echo sh arch/sh/boot/zImage ;;
  *) return 1 ;;
  esac
}

# The pristine tree of the installed source, unpacked once per version and
# shared by every architecture (builds write only into their O= folder).
source_tree() {  # CACHE VERSION -> prints DIR
  local cache=$1 version=$2 dir tarball tmp
  dir=$cache/$SOURCE_PACKAGE-$version
  if [ ! -d "$dir" ]; then
    exec 7>"$cache/$SOURCE_PACKAGE.lock"
    flock 7
    if [ ! -d "$dir" ]; then
      tarball=$(dpkg -L "$SOURCE_PACKAGE" | grep '\.tar\.xz$' | head -1)
      [ -f "$tarball" ] || die "no tarball in $SOURCE_PACKAGE"
      tmp=$(mktemp -d "$cache/.$SOURCE_PACKAGE.XXXXXX")
      tar -xJf "$tarball" -C "$tmp"
      mv "$tmp/$SOURCE_PACKAGE" "$dir"
      rmdir "$tmp"
    fi
    exec 7>&-
  fi
  echo "$dir"
}

# Each option of the fragment as it must read in .config (its last line
# of the option wins, as in Kconfig): allnoconfig drops what it cannot
# satisfy without a word.
check_config() {  # FRAGMENT CONFIG
  awk '
    FNR == NR {
      sub(/[ \t]+$/, "")
      if (/^CONFIG_[A-Za-z0-9_]+=/) { n = $0; sub(/=.*/, "", n); want[n] = $0 }
      else if (/^# CONFIG_[A-Za-z0-9_]+ is not set$/) want[$2] = ""
      next
    }
    /^CONFIG_/ { n = $0; sub(/=.*/, "", n); have[n] = $0 }
    END {
      for (n in want) {
        got = n in have ? have[n] : ""
        if (want[n] != got) {
          printf "dropped: %s (.config: %s)\n", want[n] == "" ? "# " n " is not set" : want[n],
            got == "" ? "unset" : got >"/dev/stderr"
          bad = 1
        }
      }
      exit bad
    }' "$1" "$2"
}

build() {  # ARCH -> prints DIR
  local arch=$1 karch image triple fragment version cache dir hash start
  read -r karch image < <(kernel_arch "$arch") || die "no kernel to build for $arch"
  fragment=$here/kernels/$arch.config
  [ -f "$fragment" ] || die "no $fragment"
  local common=$here/kernels/common.config
  triple=$(bash "$src/cmake/architectures.sh" get "$arch" triple)
  command -v "$triple-gcc" >/dev/null || die "no $triple-gcc"
  version=$(dpkg-query -W -f '${Version}' "$SOURCE_PACKAGE" 2>/dev/null) ||
    die "$SOURCE_PACKAGE is not installed"
  local patches=()
  mapfile -t patches < <(find "$here/kernels/patches" -name "$arch-*.patch" 2>/dev/null | sort)
  # A plugin that the toolchain file has its compiler load (sh4's, which
  # mends a fault of g++ 12 that makes the kernel's start loop, as it
  # makes the C library's) is loaded by the kernel's compiles too.
  local plugin
  # shellcheck disable=SC2016 # cmake's variable, matched as it is written
  plugin=$(sed -n 's|^set(GCC_PLUGIN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/\(.*\))$|\1|p' \
    "$src/cmake/$triple.cmake")
  [ -z "$plugin" ] || plugin=$src/cmake/$plugin
  # The fragments' options, not their comments, name the kernel.
  hash=$({
    echo "$SOURCE_PACKAGE $version"
    sed -n '/^# start:/p; /^# CONFIG_.* is not set/p; /^[^#]/p' "$common" "$fragment"
    [ ${#patches[@]} = 0 ] || cat "${patches[@]}"
    [ -z "$plugin" ] || cat "$plugin"
    "$triple-gcc" --version | head -1
  } | md5sum | cut -c1-8)
  cache=$(cache_root)
  mkdir -p "$cache"
  dir=$cache/$arch-built-$hash
  if [ ! -d "$dir" ]; then
    exec 9>"$cache/$arch-built.lock"
    flock 9
    if [ ! -d "$dir" ]; then
      local tree tmp out log jobs
      tree=$(source_tree "$cache" "$version")
      # Failed builds of before keep their logs until the next try.
      rm -rf "$cache/.$arch-built."*
      tmp=$(mktemp -d "$cache/.$arch-built.XXXXXX")
      out=$tmp/build
      log=$tmp/build.log
      jobs=${MAIN_KERNEL_BUILD_JOBS:-$(nproc)}
      if [ ${#patches[@]} != 0 ]; then
        # The patches go to a copy: links to the pristine files, but for
        # the files they touch.
        cp -al "$tree" "$tmp/src"
        local p f
        for p in "${patches[@]}"; do
          while IFS= read -r f; do
            [ ! -e "$tmp/src/$f" ] || cp --remove-destination "$tree/$f" "$tmp/src/$f"
          done < <(awk '/^\+\+\+ / { sub(/^[^\/]*\//, "", $2); print $2 }' "$p")
          patch -d "$tmp/src" -p1 --no-backup-if-mismatch -s <"$p" >>"$log" 2>&1 ||
            { tail -n 20 "$log" >&2; die "$(basename "$p") does not apply"; }
        done
        tree=$tmp/src
      fi
      local kmake=(make -C "$tree" O="$out" ARCH="$karch" CROSS_COMPILE="$triple-")
      if [ -n "$plugin" ]; then
        local dir_h
        dir_h=$("$triple-gcc" -print-file-name=plugin)/include
        [ -f "$dir_h/gcc-plugin.h" ] || die "$plugin needs $triple-gcc's plugin headers"
        g++ -shared -fPIC -fno-rtti -O2 -I"$dir_h" "$plugin" -o "$tmp/gcc-plugin.so" >>"$log" 2>&1 ||
          { tail -n 20 "$log" >&2; die "g++ could not build $plugin"; }
        kmake+=(CC="$triple-gcc -fplugin=$tmp/gcc-plugin.so")
      fi
      local merged=$tmp/fragment
      cat "$common" "$fragment" >"$merged"
      start=$(sed -n '1s/^# start: *\([^ ]*\).*/\1/p' "$fragment")
      {
        if [ -n "$start" ]; then
          # Later lines win over the defconfig's.
          "${kmake[@]}" "$start" && cat "$merged" >>"$out/.config" &&
            "${kmake[@]}" olddefconfig
        else
          "${kmake[@]}" KCONFIG_ALLCONFIG="$merged" allnoconfig
        fi
      } >>"$log" 2>&1 || { tail -n 40 "$log" >&2; die "configuring $arch failed (log: $log)"; }
      check_config "$merged" "$out/.config" ||
        die "$arch: options of $fragment or common.config did not reach .config"
      # (Only the image: powerpc's default builds its boot wrapper too.)
      "${kmake[@]}" -j"$jobs" "${image##*/}" >>"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; rm -rf "$out" "$tmp/src"; die "building $arch failed (log: $log)"; }
      cp "$out/$image" "$tmp/vmlinux"
      cp "$out/.config" "$tmp/config"
      local names=
      for p in "${patches[@]}"; do names+=" $(basename "$p")"; done
      echo "$SOURCE_PACKAGE $version, built from tests/kernels/$arch.config${names:+ with$names}${plugin:+ and cmake/${plugin##*/}}" >"$tmp/version"
      rm -rf "$out" "$tmp/src" "$tmp/gcc-plugin.so"
      mv "$tmp" "$dir"
    fi
    exec 9>&-
  fi
  echo "$dir"
}

case ${1-} in
"" | -*)
  echo "usage: kernel_build.sh ARCH" >&2
  exit 2
  ;;
*) build "$1" ;;
esac
