#!/usr/bin/env bash
# The unit test's copies of the program's memcpy, memmove, memset, memcmp and
# __ctzdi2 call nothing: built as the program builds abi.cpp, none of their
# loops became a call to the C library's routine, so the test runs the code
# the program runs. Every address an instruction names is inside the function.
set -euo pipefail
objdump=$1 bin=$2
status=0
for fn in prog_memcpy prog_memmove prog_memset prog_memcmp prog_ctzdi2; do
  body=$("$objdump" -d --no-show-raw-insn --disassemble="$fn" "$bin" |
    sed -n "/^[0-9a-f]* <$fn>:\$/,\$p")
  if [ -z "$body" ]; then
    echo "$fn: not in $bin"
    status=1
    continue
  fi
  others=$(grep -o '<[^>]*>' <<<"$body" | grep -v -E "^<$fn(\+0x[0-9a-f]+)?>\$" |
    sort -u || true)
  if [ -n "$others" ]; then
    echo "$fn refers to" $others
    status=1
  fi
done
exit $status
