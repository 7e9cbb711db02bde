#!/usr/bin/env bash
# The tests on the architecture's own Debian kernel, under qemu-system: the
# program talks to that kernel with no emulator in between. One boot runs
# every group; each CTest test then reads its group's result.
#   kernel.sh fetch ARCH [KROW]          the kernel and the guest's tools, cached
#   kernel.sh boot ARCH[/KROW] MAIN UNIT OUT GROUP...
#                                        boots once, results into OUT
#   kernel.sh result GROUP OUT           one group's output and status
#   kernel.sh guest-deb ARCH [KROW]      the Debian architecture of the
#                                        guest's packages
# ARCH is a name in cmake/architectures.tsv; KROW, where given, the one
# whose kernel runs ARCH's programs (ARCH's compat_on column). The cache is
# MAIN_KERNEL_CACHE, else /var/cache/main-kernels where writable, else
# ~/.cache/main-kernels. A guest with no userland (or any, with
# MAIN_KERNEL_RUNNER=1) runs the cases by the static runner
# MAIN_GUEST_RUNNER instead of a shell.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
arch_get() { bash "$src/cmake/architectures.sh" get "$1" "$2"; }

# What the scripts run, from Debian's packages of the guest's architecture
# (busybox's awk, printf and tail differ from these), with the libraries
# they need: the dependencies are followed below.
GUEST_PACKAGES="busybox-static bash-static coreutils diffutils mawk grep sed
  strace time"
# Dependencies that install nothing the scripts run.
NOT_NEEDED="debianutils dpkg install-info passwd gcc-12-base libcrypt1
  base-files"

skip() { echo "skipped: $*"; exit 77; }

# shellcheck source=kernel_cache.sh
. "$here/kernel_cache.sh"

# apt's options for SUITE and the Debian architectures DEB...: for
# bookworm, the system's own sources and lists; for a later release
# (riscv64's kernel is trixie's), a state of its own in the cache, its
# lists fetched from the system's mirror, so that the system's sources and
# lists stay as they are. Either way apt reads the lists of those
# architectures alone: a machine that tests them all has some fifteen, and
# apt's cache of them all costs each fetch some 13 s of CPU.
apt_opts=()
suite_apt() {  # SUITE DEB...
  local suite=$1 st d
  shift
  apt_opts=(-o APT::Architectures::="$(dpkg --print-architecture)")
  for d in "$@"; do apt_opts+=(-o APT::Architectures::="$d"); done
  [ "$suite" != bookworm ] || return 0
  st=$(cache_root)/apt-$suite
  mkdir -p "$st/state/lists/partial" "$st/cache/archives/partial"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(debian_mirror) $suite main" >"$st/sources.list"
  # (A mirror that keeps a suite as it was, as a machine's registry may,
  # serves sid's lists past the week they are valid for: they are still
  # checked against Debian's keys, not against the date.)
  apt_opts+=(-o "Dir::State=$st/state" -o "Dir::Cache=$st/cache"
    -o "Dir::Etc::SourceList=$st/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Acquire::Check-Valid-Until=false)
}

# Whether SUITE's archive has packages of the Debian architecture DEB, as
# the Architectures of its Release file in apt's lists say (the system's
# for bookworm, the cache's own state for a later suite); yes where no list
# says, as before the first fetch of a later suite.
suite_has() {  # SUITE DEB
  local lists archs
  if [ "$1" = bookworm ]; then
    eval "$(apt-config shell lists Dir::State::lists/d)"
  else
    lists=$(cache_root)/apt-$1/state/lists/
  fi
  archs=$(sed -n 's/^Architectures: //p' "$lists"*_dists_"$1"_InRelease 2>/dev/null | head -n 1)
  [ -z "$archs" ] || [[ " $archs " = *" $2 "* ]]
}

# The Debian architecture whose packages a guest of ARCH on KROW's kernel
# has: ARCH's own, but where its kernel's suite has none (x32, 31-bit s390):
# then the kernel's architecture's, whose kernel runs both (the scripts are
# the same; the programs under test are the build's).
guest_deb() {  # ARCH [KROW]
  local deb flavour kdeb suite
  deb=$(arch_get "$1" deb)
  read -r flavour kdeb suite < <(bash "$src/cmake/architectures.sh" kernel "${2:-$1}") ||
    { echo "$deb"; return; }
  if suite_has "$suite" "$deb"; then echo "$deb"; else echo "$kdeb"; fi
}

# The versioned kernel package a flavour stands for.
kernel_package() {  # FLAVOUR DEB
  apt-cache "${apt_opts[@]}" depends "linux-image-$1:$2" 2>/dev/null |
    awk '/Depends: linux-image-/ { sub(/.*Depends: /, ""); sub(/:.*/, ""); print; exit }'
}

# The packages and, recursively, what they depend on (the first of each
# set of alternatives), of one architecture: one apt-cache call a level, as
# each call reads all of apt's lists.
closure() {  # DEB PACKAGE...
  local deb=$1 p
  shift
  declare -A seen=()
  for p in $NOT_NEEDED; do seen[$p]=1; done
  local level=("$@") next
  while [ ${#level[@]} -gt 0 ]; do
    next=()
    for p in "${level[@]}"; do
      [ -z "${seen[$p]:-}" ] || continue
      seen[$p]=1
      next+=("$p:$deb")
      echo "$p"
    done
    [ ${#next[@]} -gt 0 ] || break
    mapfile -t level < <(apt-cache "${apt_opts[@]}" show --no-all-versions "${next[@]}" 2>/dev/null |
      awk '/^(Pre-)?Depends:/ { sub(/^[^:]*: /, ""); gsub(/\([^)]*\)/, "")
             n = split($0, d, ","); for (i = 1; i <= n; i++) {
               split(d[i], alt, "|"); gsub(/[ \t]|:any/, "", alt[1]); print alt[1] } }' | sort -u)
  done
}

# Downloads and unpacks, once: DIR/vmlinux (the kernel), DIR/version,
# DIR/root (the guest's files). Concurrent fetches wait on a lock; a fetch
# builds in a scratch folder that is renamed into place when complete.
# KROW is the row whose kernel boots ARCH's programs: ARCH's own, or a
# 64-bit one whose compat layer runs them (armhf's on aarch64's).
fetch() {  # ARCH [KROW] -> prints DIR
  local arch=$1 krow=${2:-$1} deb flavour kdeb suite pkg cache dir
  deb=$(guest_deb "$arch" "$krow")
  # The kernel may be another architecture's (armel's: armhf's armmp-lpae).
  read -r flavour kdeb suite < <(bash "$src/cmake/architectures.sh" kernel "$krow") ||
    skip "the table has no kernel for $krow"
  # A kernel built here, from Debian's source: its guest has no userland
  # (Debian has none for the machine), so the cases' runner is its /init.
  if [ "$flavour" = built ]; then
    MAIN_KERNEL_CACHE=$(cache_root) bash "$here/kernel_build.sh" "$krow" || exit 1
    return
  fi
  cache=$(cache_root)
  mkdir -p "$cache"
  local key="$flavour $GUEST_PACKAGES $NOT_NEEDED"
  # (bookworm's folders keep the names they had before other suites.)
  [ "$suite" = bookworm ] || key="$suite $key"
  dir=$cache/$deb-$(echo "$key" | md5sum | cut -c1-8)
  if [ ! -d "$dir" ]; then
    exec 9>"$cache/$deb.lock"
    flock 9
    if [ ! -d "$dir" ]; then
      command -v apt-get >/dev/null || skip "no apt-get to fetch Debian's kernel"
      suite_apt "$suite" "$kdeb" "$deb"
      if [ "$suite" != bookworm ]; then
        apt-get "${apt_opts[@]}" -q update >"$cache/apt-$suite/update.log" 2>&1 || {
          cat "$cache/apt-$suite/update.log" >&2
          echo "apt-get update failed for $suite" >&2
          exit 1
        }
      fi
      # apt's binary cache of those lists, for this fetch's calls: a system
      # that keeps none (Debian's container images) has each call read
      # them all again.
      local pkgcache=$cache/.$deb.pkgcache.bin
      rm -f "$pkgcache"
      apt_opts+=(-o "Dir::Cache::pkgcache=$pkgcache" -o Dir::Cache::srcpkgcache=)
      pkg=$(kernel_package "$flavour" "$kdeb")
      [ -n "$pkg" ] || skip "no linux-image-$flavour:$kdeb known to apt" \
        "(dpkg --add-architecture $kdeb && apt-get update)"
      # Since 7.x (sid) the image package holds no kernel: its
      # linux-binary-VERSION does, in /usr/lib/modules/VERSION.
      local kpkgs=("$pkg:$kdeb") kbin
      kbin=$(apt-cache "${apt_opts[@]}" depends "$pkg:$kdeb" 2>/dev/null |
        awk '/Depends: linux-binary-/ { sub(/.*Depends: /, ""); sub(/:.*/, ""); print; exit }')
      [ -z "$kbin" ] || kpkgs+=("$kbin:$kdeb")
      local tmp
      tmp=$(mktemp -d "$cache/.$deb.XXXXXX")
      mkdir "$tmp/debs" "$tmp/root" "$tmp/kernel"
      # The guest's tree is merged-/usr, as Debian installs it.
      for d in bin sbin lib lib32 lib64; do
        mkdir -p "$tmp/root/usr/$d"
        ln -s "usr/$d" "$tmp/root/$d"
      done
      # shellcheck disable=SC2046
      (cd "$tmp/debs" && apt-get "${apt_opts[@]}" download -q "${kpkgs[@]}" \
        $(closure "$deb" $GUEST_PACKAGES | sed "s/\$/:$deb/")) >"$tmp/download.log" 2>&1 || {
        cat "$tmp/download.log" >&2
        rm -rf "$tmp"
        echo "apt-get download failed for $deb" >&2
        exit 1
      }
      local f
      for f in "$tmp"/debs/*.deb; do
        case $(basename "$f") in
        linux-image-* | linux-binary-*)
          dpkg-deb --fsys-tarfile "$f" | tar -x -C "$tmp/kernel" --wildcards \
            './boot/vmlinu*' './usr/lib/modules/*/vmlinu*' 2>/dev/null || true
          ;;
        *)
          dpkg-deb --fsys-tarfile "$f" | tar -x -C "$tmp/root" --keep-directory-symlink
          ;;
        esac
      done
      mv "$(find "$tmp/kernel" -name 'vmlinu*' | head -1)" "$tmp/vmlinux" 2>/dev/null || {
        rm -rf "$tmp"
        echo "no kernel image in ${kpkgs[*]}" >&2
        exit 1
      }
      echo "$pkg $(dpkg-deb -f "$tmp"/debs/linux-image-*.deb Version)" >"$tmp/version"
      rm -f "$pkgcache"
      rm -rf "$tmp/kernel" "$tmp/debs" "$tmp/root/usr/share/doc" "$tmp/root/usr/share/man" \
        "$tmp/root/usr/share/locale" "$tmp/root/usr/share/info"
      # The links Debian's postinst scripts make.
      ln -sf mawk "$tmp/root/usr/bin/awk"
      ln -sf bash-static "$tmp/root/usr/bin/bash"
      ln -sf bash "$tmp/root/usr/bin/sh"
      mv "$tmp" "$dir"
    fi
    exec 9>&-
  fi
  echo "$dir"
}

# Whether GROUP's CASE runs in a boot of the GROUPs given.
runs_case() {  # GROUP CASE GROUP...
  local group=$1 name=$2
  shift 2
  [[ " $* " = *" $group "* ]] && [[ " ${MAIN_KERNEL_LEAVE_OUT:-} " != *" $group/$name "* ]]
}

# MAIN_KERNEL_LEAVE_OUT's GROUP/CASE entries are the guest's cases to leave
# out (e2e.sh's E2E_LEAVE_OUT).
guest_cases() {
  tr ' ' '\n' <<<"${MAIN_KERNEL_LEAVE_OUT:-}" | awk '/\// { printf "%s%s", n++ ? " " : "", $0 }'
}

# The guest's /init: the groups one after another, each between marks on
# the console, then power off. Its output is all the host sees.
write_init() {  # FILE GROUP...
  local file=$1
  shift
  local cases
  cases=$(guest_cases)
  cat >"$file" <<EOF
#!/bin/bash
groups="$*"
export E2E_LEAVE_OUT="$cases"
EOF
  cat >>"$file" <<'EOF'
# Under TCG a run takes many times what it takes on the host: a hang still
# fails its case within a minute, a large case within its group's hour;
# each case's seconds are shown.
export PATH=/usr/bin:/usr/sbin HOME=/root LANG=C E2E_LIMIT=60 E2E_HANG=3000 E2E_TIMES=1
# A dynamically linked program costs a guest under TCG some 0.1 s to start:
# the two that every case runs, timeout and cmp, are busybox's, static
# (its timeout ends a run by SIGTERM, 143, where GNU's returns 124).
busybox mkdir -p /static
for c in timeout cmp; do busybox ln -s /usr/bin/busybox /static/$c; done
export PATH=/static:$PATH
busybox mount -t proc proc /proc
busybox mount -t sysfs sys /sys
busybox mount -t devtmpfs dev /dev
# Sparse files read as zeros from tmpfs cost no memory.
busybox mount -t tmpfs -o size=90% tmp /tmp
mkdir -p /root
# The kernel's own messages would cut into the marks: they wait in its log,
# shown at the end.
echo 1 >/proc/sys/kernel/printk
# devtmpfs has none of these.
ln -s /proc/self/fd /dev/fd
ln -s /proc/self/fd/0 /dev/stdin
ln -s /proc/self/fd/1 /dev/stdout
ln -s /proc/self/fd/2 /dev/stderr
echo "@@@ kernel $(uname -r) $(uname -m) page $(awk '/^KernelPageSize/ { print $2; exit }' /proc/self/smaps) kB memory $(awk '/^MemTotal/ { print $2 }' /proc/meminfo) kB"
for g in $groups; do
  echo "@@@ begin $g"
  start=$(date +%s)
  if [ "$g" = unit ]; then
    # Unit tests left out by name (unit/SUITE.TEST), said as skipped.
    filter=
    for c in $E2E_LEAVE_OUT; do
      case $c in unit/*)
        echo "skip ${c#unit/}: left out of this run (MAIN_KERNEL_LEAVE_OUT)"
        filter+=${filter:+:}${c#unit/} ;;
      esac
    done
    (cd /tmp && timeout 900 /main/unit_tests --gtest_color=no ${filter:+--gtest_filter=-$filter}) 2>&1
  else
    timeout 3300 bash /main/tests/e2e.sh "$g" /main/main 2>&1
  fi
  rc=$?
  echo "@@@ end $g $rc $(($(date +%s) - start))"
done
echo "@@@ kernel log"
busybox dmesg | tail -n 40
echo "@@@ done"
busybox poweroff -f
EOF
  chmod +x "$file"
}

# Guests side by side (CI's jobs, ctest -j, builds of several machines)
# share this machine's memory, and a guest's qemu keeps every page the guest
# has touched: the unit tests and the 4 GiB cases touch most of it. So a
# boot first holds its memory's worth of GiB slots out of three quarters of
# this machine's, as flocks on files in the cache (a holder that dies gives
# them back), and waits while others hold them.
hold_memory() {  # MIB
  local dir slots need i fd guard waited=
  local -a held
  dir=$(cache_root)/memory
  mkdir -p "$dir"
  slots=$(awk '/^MemTotal/ { print int($2 / 1048576 * 3 / 4) }' /proc/meminfo)
  [ "$slots" -ge 1 ] || return 0
  need=$((($1 + 1023) / 1024))
  [ $need -le "$slots" ] || need=$slots
  exec {guard}>"$dir/guard"
  while :; do
    flock "$guard"
    held=()
    for ((i = 0; i < slots && ${#held[@]} < need; i++)); do
      exec {fd}>"$dir/$i"
      if flock -n "$fd"; then held+=("$fd"); else exec {fd}>&-; fi
    done
    flock -u "$guard"
    [ ${#held[@]} -lt $need ] || break
    for fd in "${held[@]}"; do exec {fd}>&-; done
    [ -n "$waited" ] || echo "waiting for $1 MiB: other guests hold this machine's memory"
    waited=1
    sleep 5
  done
  exec {guard}>&-
}

# The initramfs of a guest with Debian's userland: its tools, the build's
# programs, tests/ and examples/, made fresh for this build; /init a shell
# script.
shell_image() {  # IMG DIR MAIN UNIT GROUP...
  local img=$1 dir=$2 main=$3 unit=$4
  shift 4
  cp -a "$dir/root/." "$img/"
  mkdir -p "$img/main" "$img/proc" "$img/sys" "$img/dev" "$img/tmp"
  cp "$main" "$img/main/main"
  # UNIT is "-" in a build without unit tests.
  [ "$unit" = - ] || cp "$unit" "$img/main/unit_tests"
  cp -r "$src/tests" "$src/examples" "$img/main/"
  unit_libraries "$img" "$unit"
  write_init "$img/init" "$@"
}

# A program linked to shared libraries (the native build's unit tests)
# takes this machine's copies of them: it is of the guest's architecture.
# A cross build's (alpha's and hppa's, whose static C library cannot start
# a C++ program) take the cross compiler's, which are the guest's.
unit_libraries() {  # IMG UNIT
  local img=$1 unit=$2 lib
  [ "$unit" != - ] && readelf -lW "$unit" | grep -q 'Requesting program interpreter' || return 0
  if [ "$guest_triple" != x86_64-linux-gnu ]; then
    mkdir -p "$img/lib"
    cp -a "/usr/$guest_triple/lib/." "$img/lib/"
    return 0
  fi
  for lib in $(ldd "$unit" | awk '/=> \// { print $3 } /^\t\// { print $1 }'); do
    mkdir -p "$img$(dirname "$(realpath "$lib")")" "$img$(dirname "$lib")"
    cp -L "$lib" "$img$(realpath "$lib")" 2>/dev/null || true
    [ -e "$img$lib" ] || cp -L "$lib" "$img$lib"
  done
}

# A guest with no userland of its own (no bash in what fetch unpacked), or
# any guest with MAIN_KERNEL_RUNNER=1, boots the cases' runner as its /init
# (tests/guest_runner.cpp, MAIN_GUEST_RUNNER): no shell, no tool, the
# program talking to the kernel alone. A build with no runner (no C library
# for its machine: MAIN_GUEST_RUNNER empty) has the guest's shell run the
# cases where it has one.
uses_runner() {  # DIR
  [ ! -x "$1/root/usr/bin/bash" ] ||
    { [ "${MAIN_KERNEL_RUNNER:-}" = 1 ] && [ -n "${MAIN_GUEST_RUNNER:-}" ]; }
}

# The runner's initramfs: the runner as /init, its arguments, the build's
# programs, and each group's plan and fixtures as e2e.sh makes them here
# (E2E_PLAN; the expected outputs stay here, made again to compare).
runner_image() {  # IMG MAIN UNIT GROUP...
  local img=$1 main=$2 unit=$3 g c
  shift 3
  [ -n "${MAIN_GUEST_RUNNER:-}" ] && [ -x "$MAIN_GUEST_RUNNER" ] || return 1
  mkdir -p "$img/main/plans" "$img/proc" "$img/sys" "$img/dev" "$img/tmp"
  cp "$MAIN_GUEST_RUNNER" "$img/init"
  cp "$main" "$img/main/main"
  [ "$unit" = - ] || cp "$unit" "$img/main/unit_tests"
  unit_libraries "$img" "$unit"
  unit_libraries "$img" "$MAIN_GUEST_RUNNER"
  {
    if [ "$unit" != - ]; then
      printf '%s\n' --unit /main/unit_tests
      # Unit tests left out by name (unit/SUITE.TEST), said as skipped.
      for c in $(guest_cases); do
        case $c in unit/*) printf '%s\n' --unit-skip "${c#unit/}" ;; esac
      done
    fi
    printf '%s\n' /main/main /main/plans "$@"
  } >"$img/main/runner.args"
  # The limits of the shell init's guest (a run under TCG takes many times
  # what it takes on the host).
  for g in "$@"; do
    [ "$g" != unit ] || continue
    E2E_PLAN=$img/main/plans E2E_LIMIT=60 E2E_HANG=3000 E2E_LEAVE_OUT=$(guest_cases) \
      bash "$src/tests/e2e.sh" "$g" "$main" >/dev/null 2>&1 ||
      echo "no plan for $g" >&2
  done
}

# Each group's report from the runner, compared here by e2e.sh
# (E2E_RESULTS): its output and status are then e2e.sh's own, as from the
# shell init. The report stays beside them (GROUP.report).
compare_reports() {  # OUT MAIN GROUP...
  local out=$1 main=$2 g rc
  shift 2
  for g in "$@"; do
    [ "$g" != unit ] && [ -f "$out/$g.rc" ] || continue
    mv "$out/$g.out" "$out/$g.report"
    rc=0
    E2E_RESULTS=$out/$g.report E2E_TIMES=1 E2E_LEAVE_OUT=$(guest_cases) \
      bash "$src/tests/e2e.sh" "$g" "$main" >"$out/$g.out" 2>&1 || rc=$?
    echo $rc >"$out/$g.rc"
  done
}

# ARCH/KROW boots ARCH's programs on KROW's kernel (armhf/aarch64: on
# arm64's, through its 32-bit compat layer).
boot() {  # ARCH[/KROW] MAIN UNIT OUT GROUP...
  local arch=${1%/*} krow=${1#*/} main=$2 unit=$3 out=$4
  shift 4
  guest_triple=$(arch_get "$arch" triple)
  local groups=("$@")
  # A second boot of the same build waits for the first.
  mkdir -p "$(dirname "$out")"
  exec 8>"$out.lock"
  flock 8
  rm -rf "$out"
  mkdir -p "$out"
  # The status of the boot as a whole, for each group to read.
  status() { echo "$*" >"$out/status"; }
  local cmd qemu dir g
  # A run may leave groups out by name (MAIN_KERNEL_LEAVE_OUT="faults", as
  # CI does for the one that takes TCG most of an hour), and cases inside
  # the guest as GROUP/CASE ("scale/two_million_lines"): a skip that says
  # so, never a pass. A boot of left-out groups alone is skipped whole.
  local run=()
  for g in "${groups[@]}"; do
    case " ${MAIN_KERNEL_LEAVE_OUT:-} " in
    *" $g "*) echo "left out of this run (MAIN_KERNEL_LEAVE_OUT)" >"$out/$g.skip" ;;
    *) run+=("$g") ;;
    esac
  done
  if [ ${#run[@]} = 0 ]; then
    status "skip left out of this run (MAIN_KERNEL_LEAVE_OUT)"
    skip "left out of this run (MAIN_KERNEL_LEAVE_OUT)"
  fi
  groups=("${run[@]}")
  if [ -z "$(bash "$src/cmake/architectures.sh" kernel "$krow")" ]; then
    status "skip the table has no kernel for $krow"
    skip "the table has no kernel for $krow"
  fi
  # TCG throughout: KVM hangs in the kernel's early boot on these machines.
  cmd=$(arch_get "$krow" kernel_qemu)
  qemu=${cmd%% *}
  # A qemu of the trixie root (qemu 10, loongarch64's: bookworm's 7.2
  # boots neither its kernel nor its firmware) runs from there, with the
  # firmware it names there too.
  if [ -x "$(bash "$src/cmake/trixie_root.sh" bin 2>/dev/null)/$qemu" ]; then
    cmd="$(bash "$src/cmake/trixie_root.sh" bin)/$cmd"
  fi
  if ! command -v "${cmd%% *}" >/dev/null; then
    status "skip $qemu is not installed"
    skip "$qemu is not installed"
  fi
  local rc=0
  dir=$(fetch "$arch" "$krow") || rc=$?
  if [ $rc != 0 ]; then
    [ $rc = 77 ] && status "skip ${dir#skipped: }" || status "fail the kernel could not be fetched"
    echo "$dir"
    exit $rc
  fi

  local img=$out/initrd runner=
  mkdir -p "$img"
  if uses_runner "$dir"; then
    runner=1
    runner_image "$img" "$main" "$unit" "${groups[@]}" || {
      status "fail no guest runner to boot with (MAIN_GUEST_RUNNER)"
      echo "no guest runner to boot with (MAIN_GUEST_RUNNER)"
      exit 1
    }
  else
    shell_image "$img" "$dir" "$main" "$unit" "${groups[@]}"
  fi
  (cd "$img" && find . | cpio -o -H newc --quiet | gzip -1) >"$out/initrd.gz"
  rm -rf "$img"

  local mem console append limit
  # The table's memory is what the 4 GiB cases need; a boot of groups that
  # need less may ask for less (MAIN_KERNEL_MEMORY, MiB), never for more.
  mem=$(arch_get "$krow" kernel_memory)
  [ "${MAIN_KERNEL_MEMORY:-$mem}" -ge "$mem" ] || mem=$MAIN_KERNEL_MEMORY
  # A 32-bit kernel keeps what lies past its first few hundred MiB as high
  # memory, whose pages it maps one at a time for each read and write of a
  # file there, and under TCG that makes a read of tmpfs 10 to 25 times as
  # dear (half a million records: 26 s against 1 s on mips's kernel; i386's
  # fault injection 262 s against 95). Of a 32-bit program's cases only the
  # record of 2 GiB needs more than 256 MiB: a boot without it has that.
  # (The ELF class byte: 1 for 32 bits.)
  if [ "$(od -An -j4 -N1 -tu1 "$main" | tr -d ' ')" = 1 ] && [ "$mem" -gt 256 ] &&
    ! runs_case scale big_record "${groups[@]}"; then
    mem=256
  fi
  console=$(arch_get "$krow" console)
  # What the kernel is booted with besides: arm64's kpti=0, as the kernel's
  # unmapping of itself at user level costs TCG a flush of its TLB at each
  # entry and exit, ten times a system call (what the program meets of the
  # kernel is the same either way).
  append=$(arch_get "$krow" kernel_append)
  [ "$append" != - ] || append=
  limit=${MAIN_KERNEL_TIMEOUT:-3000}
  hold_memory "$mem"
  echo "$(cat "$dir/version"), $mem MiB: $cmd${append:+, booted with $append}" >"$out/command"
  local start=$SECONDS
  rc=0
  # shellcheck disable=SC2086
  timeout "$limit" $cmd -m "$mem" -nographic -vga none -net none -no-reboot \
    -kernel "$dir/vmlinux" -initrd "$out/initrd.gz" \
    -append "console=$console quiet panic=-1${append:+ $append}" </dev/null >"$out/console.raw" 2>&1 || rc=$?
  local took=$((SECONDS - start))
  rm -f "$out/initrd.gz"
  tr -d '\r' <"$out/console.raw" >"$out/console.log"
  rm -f "$out/console.raw"
  echo "$took" >"$out/seconds"

  # Each group's lines between its marks, and its status.
  awk -v out="$out" '
    /^@@@ begin / { g = $3; f = out "/" g ".out"; printf "" >f; next }
    /^@@@ end / { print $4 >(out "/" $3 ".rc"); print $5 >(out "/" $3 ".seconds"); close(f); g = ""; next }
    g != "" { print >>f }' "$out/console.log"
  grep -o '@@@ kernel .*' "$out/console.log" | head -n 1 | sed 's/^@@@ //' >"$out/kernel" || true
  [ -z "$runner" ] || compare_reports "$out" "$main" "${groups[@]}"
  cat "$out/command"
  cat "$out/kernel" 2>/dev/null || true
  if grep -q '^@@@ done' "$out/console.log"; then
    status ok
    echo "guest: $took s"
    for g in "${groups[@]}"; do
      echo "  $g: status $(cat "$out/$g.rc" 2>/dev/null || echo none), $(cat "$out/$g.seconds" 2>/dev/null || echo '?') s"
    done
    return 0
  fi
  if [ $rc = 124 ]; then
    status "fail the guest did not finish within $limit s"
  else
    status "fail the guest ended (qemu status $rc) before its last group"
  fi
  echo "$(cut -d' ' -f2- "$out/status"); its console:"
  tail -n 60 "$out/console.log"
  exit 1
}

result() {  # GROUP OUT
  local group=$1 out=$2 st
  [ ! -f "$out/$group.skip" ] || skip "$(cat "$out/$group.skip")"
  st=$(cat "$out/status" 2>/dev/null || echo "fail kernel.boot has not run")
  cat "$out/command" "$out/kernel" 2>/dev/null || true
  case $st in
  skip\ *) skip "${st#skip }" ;;
  ok) ;;
  *)
    if [ -f "$out/$group.rc" ]; then
      :
    elif [ -f "$out/$group.out" ]; then
      echo "${st#fail }, inside $group:"
      cat "$out/$group.out"
      exit 1
    else
      echo "${st#fail }, before $group; the console's end:"
      tail -n 40 "$out/console.log" 2>/dev/null || true
      exit 1
    fi
    ;;
  esac
  [ -f "$out/$group.rc" ] || { echo "the guest did not run $group"; exit 1; }
  cat "$out/$group.out"
  echo "(in the guest: $(cat "$out/$group.seconds") s)"
  exit "$(cat "$out/$group.rc")"
}

case ${1-} in
fetch) fetch "$2" "${3-}" ;;
boot) shift; boot "$@" ;;
result) result "$2" "$3" ;;
guest-deb) guest_deb "$2" "${3-}" ;;
*)
  echo "usage: kernel.sh fetch ARCH [KROW] | boot ARCH[/KROW] MAIN UNIT OUT GROUP... | result GROUP OUT | guest-deb ARCH [KROW]" >&2
  exit 2
  ;;
esac
