#!/usr/bin/env bash
# The program's memory as the kernel maps it: no segment both writable and
# executable, and a stack that is not executable (a GNU_STACK header without
# E; without the header the kernel would make the stack executable).
#   elf_segments.sh READELF PROGRAM
set -u
readelf=$1 prog=$2
"$readelf" -lW "$prog" | awk '
  # Type, offset, addresses, sizes, then the flags (which may hold spaces:
  # "R E"), then the alignment.
  $1 ~ /^[A-Z_]+$/ && $2 ~ /^0x/ {
    flags = ""
    for (i = 7; i < NF; i++) flags = flags $i
    if ($1 == "GNU_STACK") { stack = 1; if (flags ~ /E/) bad = bad " executable stack" }
    if (flags ~ /W/ && flags ~ /E/) bad = bad " writable and executable " $1 " at " $3
    if ($1 == "LOAD") loads++
  }
  END {
    if (!loads) bad = bad " no LOAD segment read"
    if (!stack) bad = bad " no GNU_STACK header (an executable stack)"
    if (bad != "") { print "FAIL:" bad; exit 1 }
    print loads " LOAD segments, none writable and executable; stack not executable"
  }'
