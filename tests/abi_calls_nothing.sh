#!/usr/bin/env bash
# The unit test's copies of the program's own C ABI routines (those that
# tests/abi_routines.cpp renames to prog_*) call nothing: built as the program
# builds abi.cpp, none of their loops became a call to the C library's
# routine, so the test runs them as the program's flags compile them (the
# program's own copies are compiled again at its link, with the same
# flags, and that link refuses anything undefined). Read from the test's
# object file: a call, direct or through the GOT, leaves a relocation naming
# its callee; a constant's address names data or a section, no function.
set -euo pipefail
objdump=$1 nm=$2 object=$3 test_source=$4
names=$(sed -n 's/^#define [A-Za-z0-9_]* \(prog_[A-Za-z0-9_]*\)$/\1/p' \
  "$test_source")
[ -n "$names" ] || { echo "no prog_* names in $test_source"; exit 1; }
# Undefined symbols and functions; not the local labels some assemblers keep
# (riscv64's branches, MIPS release 6's compact branches), nor what finds
# the GOT or TOC (i386's thunk that reads the instruction pointer among
# them).
# (None at all in ppc64's ELFv1 object, whose functions are descriptors.)
callable=$("$nm" "$object" | awk '$(NF-1) ~ /^[UTtWwi]$/ { print $NF }' |
  { grep -v -x -E '\.L.*|\$L.*|_gp_disp|__gnu_local_gp|\.TOC\.|_GLOBAL_OFFSET_TABLE_|__x86\.get_pc_thunk\..*' || true; } |
  sort -u)
code=$("$objdump" -dr --no-show-raw-insn "$object")
# ELFv1 (ppc64): a function's symbol names its descriptor, in data; objdump
# shows its code as .NAME. A call still names the function.
callable=$(printf '%s\n%s\n' "$callable" \
  "$(sed -n 's/^[0-9a-f]* <\.\([A-Za-z0-9_$.]*\)>:$/\1/p' <<<"$code")" |
  sed '/^$/d' | sort -u)
status=0
for fn in $names; do
  body=$(sed -n "/^[0-9a-f]* <\.\{0,1\}$fn>:\$/,/^\$/p" <<<"$code")
  if [ -z "$body" ]; then
    echo "$fn: not in $object"
    status=1
    continue
  fi
  named=$(awk '$2 ~ /^R_/ { sub(/[-+]0x[0-9a-f]+$/, "", $3); print $3 }' \
    <<<"$body" | sort -u)
  calls=0
  for sym in $named; do
    if [ "$sym" != "$fn" ] && grep -q -x -F "$sym" <<<"$callable"; then
      echo "$fn calls $sym"
      calls=1
      status=1
    fi
  done
  [ $calls = 1 ] || echo "$fn: calls nothing"
done
exit $status
