#!/usr/bin/env bash
# The unit test's copies of the program's memcpy, memmove, memset, memcmp and
# __ctzdi2 call nothing: built as the program builds abi.cpp, none of their
# loops became a call to the C library's routine, so the test runs the code
# the program runs. Every code address an instruction names is inside the
# function itself (a constant's address in data is no call).
set -euo pipefail
objdump=$1 nm=$2 bin=$3
code=$("$nm" "$bin" | awk '$2 ~ /^[TtWwi]$/ { print $3 }' | sort -u)
# GNU's and LLVM's objdump name the one symbol differently.
only=--disassemble
if "$objdump" --version | grep -q LLVM; then only=--disassemble-symbols; fi
status=0
for fn in prog_memcpy prog_memmove prog_memset prog_memcmp prog_ctzdi2; do
  body=$("$objdump" -d --no-show-raw-insn "$only=$fn" "$bin" |
    sed -n "/^[0-9a-f]* <$fn>:\$/,/^\$/p")
  if [ -z "$body" ]; then
    echo "$fn: not in $bin"
    status=1
    continue
  fi
  named=$(grep -o '<[^>]*>' <<<"$body" | sed 's/^<//; s/>$//; s/+0x[0-9a-f]*$//' |
    sort -u | grep -v -x -F "$fn" || true)
  for sym in $named; do
    # A stub in the procedure linkage table, or a function.
    if [[ $sym == *plt* ]] || grep -q -x -F "$sym" <<<"$code"; then
      echo "$fn calls $sym"
      status=1
    fi
  done
done
exit $status
