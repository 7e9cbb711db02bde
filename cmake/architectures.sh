#!/usr/bin/env bash
# Reads cmake/architectures.tsv, the one table of the architectures.
#   architectures.sh list              the names, one a line
#   architectures.sh get ARCH COLUMN   one field ("-" where it has none)
#   architectures.sh lookup TRIPLE     the name of the architecture of a triple
#   architectures.sh tools ARCH        the triple whose g++ builds it, or
#                                      nothing for the native
#   architectures.sh package ARCH      the Debian packages of that g++ and
#                                      of the ABI's libraries beside it
#   architectures.sh kernel ARCH       its Debian kernel's flavour, Debian
#                                      architecture and suite, or nothing
#                                      where it has none
#   architectures.sh table             the table of docs/architectures.md,
#                                      in Markdown
#   architectures.sh check-doc FILE    the table in FILE is that one
#   architectures.sh write-doc FILE    puts that table into FILE
set -euo pipefail
table=$(dirname "$0")/architectures.tsv

# The column names are the third comment line's, in order.
columns=$(sed -n 3p "$table" | sed 's/^# //')
col() {
  local i=1 c
  for c in $columns; do
    [ "$c" = "$1" ] && { echo "$i"; return; }
    i=$((i + 1))
  done
  echo "architectures.sh: no column $1" >&2
  exit 2
}
rows() { grep -v '^#' "$table"; }

case ${1-} in
list) rows | cut -f1 ;;
get)
  line=$(rows | awk -F'\t' -v a="$2" '$1 == a')
  [ -n "$line" ] || { echo "architectures.sh: no architecture $2" >&2; exit 2; }
  printf '%s\n' "$line" | cut -f"$(col "$3")"
  ;;
kernel)
  # The column is FLAVOUR, or FLAVOUR:DEB where the kernel is another
  # architecture's (armel's programs run on armhf's armmp-lpae kernel),
  # then @SUITE where it comes from a Debian release other than bookworm
  # (riscv64's, from trixie); "built" where Debian has none, built here from
  # Debian's Linux source (tests/kernel_build.sh; its suite is "here").
  flavour=$("$0" get "$2" kernel)
  suite=bookworm
  case $flavour in *@*) suite=${flavour#*@} flavour=${flavour%@*} ;; esac
  case $flavour in
  -) ;;
  built) echo "built $("$0" get "$2" deb) here" ;;
  *:*) echo "${flavour%%:*} ${flavour#*:} $suite" ;;
  *) echo "$flavour $("$0" get "$2" deb) $suite" ;;
  esac
  ;;
tools)
  # The toolchain file's CROSS_TOOLS_TRIPLE where an ABI has no compiler of
  # its own, else its triple.
  file=$(dirname "$0")/$("$0" get "$2" triple).cmake
  [ -f "$file" ] || exit 0
  triple=$(sed -n 's/^set(CROSS_TOOLS_TRIPLE \([^ )]*\))$/\1/p' "$file")
  echo "${triple:-$("$0" get "$2" triple)}"
  ;;
package)
  # With Debian's "-" for "_" (g++-x86-64-linux-gnux32).
  # (An ABI built by its family's g++ may have Debian's libraries of it
  # beside that g++'s own: the toolchain file's CROSS_LIBRARY_PACKAGES.)
  triple=$("$0" tools "$2")
  [ -n "$triple" ] || exit 0
  echo "g++-${triple//_/-}"
  sed -n 's/^set(CROSS_LIBRARY_PACKAGES \(.*\))$/\1/p' \
    "$(dirname "$0")/$("$0" get "$2" triple).cmake" | tr ' ' '\n'
  ;;
lookup)
  rows | awk -F'\t' -v t="$2" '$2 == t { print $1; found = 1 } END { exit !found }' || {
    echo "architectures.sh: no architecture has triple $2" >&2
    exit 2
  }
  ;;
table)
  echo '| architecture | toolchain (Debian package), file | emulator | real kernel | compilers and levels | left out of its tests | what differs |'
  echo '|---|---|---|---|---|---|---|'
  rows | while IFS=$'\t' read -r arch triple deb emu kernel kqemu console kappend kmem kversion kpage compat builds left differs; do
    if [ -f "$(dirname "$0")/$triple.cmake" ]; then
      tool="\`$("$0" package "$arch" | head -n 1)\`"
      case " $builds " in *" clang++:"*) tool+=" (or \`clang++\` with it)" ;; esac
      tool+=", \`cmake/$triple.cmake\`"
    else
      tool='`g++` (or `clang++`)'
    fi
    [ "$emu" = - ] && emu=none || emu="\`$emu\`"
    if [ "$kernel" = - ]; then
      kern='none in Debian'
    else
      suite=bookworm
      case $kernel in *@*) suite=${kernel#*@} kernel=${kernel%@*} ;; esac
      if [ "$kernel" = built ]; then
        kern="built here from Debian's \`linux-source-6.1\` ($kversion, \`tests/kernels/$arch.config\`), $kpage pages, \`$kqemu\`"
      else
        kern="Debian $suite's \`linux-image-$kernel\` $kversion, $kpage pages, \`$kqemu\`"
      fi
      [ "$kappend" = - ] || kern+=", booted with \`$kappend\`"
    fi
    if [ "$compat" != - ] && [ "$kernel" = - ]; then
      kern="none of its own: $compat's kernel (its compat layer)"
    elif [ "$compat" != - ]; then
      kern+="; also on $compat's kernel (its 32-bit compat)"
    fi
    comp=$(printf '%s\n' $builds | sed 's/:/ /; s/:all$/ (whole table)/' |
      paste -sd, - | sed 's/,/, /g')
    echo "| $arch ($deb) | $tool | $emu | $kern | $comp | $left | $differs |"
  done
  ;;
check-doc)
  diff <("$0" table) <(sed -n '/^<!-- architectures/,/^<!-- end of architectures/p' "$2" | sed '1d;$d') || {
    echo "$2: its table differs from cmake/architectures.tsv: cmake/architectures.sh write-doc $2 rewrites it" >&2
    exit 1
  }
  ;;
write-doc)
  awk -v table="$("$0" table)" '
    /^<!-- end of architectures/ { print table; skip = 0 }
    !skip { print }
    /^<!-- architectures/ { skip = 1 }' "$2" >"$2.new"
  mv "$2.new" "$2"
  ;;
*)
  echo "usage: architectures.sh list | get ARCH COLUMN | lookup TRIPLE | tools ARCH | package ARCH | kernel ARCH | table | check-doc FILE | write-doc FILE" >&2
  exit 2
  ;;
esac
