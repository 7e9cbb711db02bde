#!/usr/bin/env bash
# The unit test's copies of the program's own C ABI routines (those that
# tests/unit_abi.cpp renames to prog_*) call nothing: built as the program
# builds abi.cpp, none of their loops became a call to the C library's
# routine, so the test runs the code the program runs. Every code address an
# instruction names is inside the function itself (a constant's address in
# data is no call).
set -euo pipefail
objdump=$1 nm=$2 bin=$3 test_source=$4
names=$(sed -n 's/^#define [A-Za-z0-9_]* \(prog_[A-Za-z0-9_]*\)$/\1/p' \
  "$test_source")
[ -n "$names" ] || { echo "no prog_* names in $test_source"; exit 1; }
code=$("$nm" "$bin" | awk '$2 ~ /^[TtWwi]$/ { print $3 }' | sort -u)
# GNU's and LLVM's objdump name the one symbol differently.
only=--disassemble
if "$objdump" --version | grep -q LLVM; then only=--disassemble-symbols; fi
status=0
for fn in $names; do
  body=$("$objdump" -d --no-show-raw-insn "$only=$fn" "$bin" |
    sed -n "/^[0-9a-f]* <$fn>:\$/,/^\$/p")
  if [ -z "$body" ]; then
    echo "$fn: not in $bin"
    status=1
    continue
  fi
  named=$(grep -o '<[^>]*>' <<<"$body" | sed 's/^<//; s/>$//; s/+0x[0-9a-f]*$//' |
    sort -u | grep -v -x -F "$fn" || true)
  calls=0
  for sym in $named; do
    # A stub in the procedure linkage table, or a function.
    if [[ $sym == *plt* ]] || grep -q -x -F "$sym" <<<"$code"; then
      echo "$fn calls $sym"
      calls=1
      status=1
    fi
  done
  [ $calls = 1 ] || echo "$fn: calls nothing"
done
exit $status
