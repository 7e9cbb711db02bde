#!/usr/bin/env bash
# After each link of a freestanding program: it must stand alone, and the
# kernel must be able to load it at any address with nothing else to help.
# Nothing undefined (no C library to provide it), a position-independent
# executable (ELF type DYN) with no interpreter, and no dynamic relocations
# (no loader would apply them). On MIPS, where _start itself adds the load
# bias to the GOT's local entries, the GOT must have no global entries
# (DT_MIPS_GOTSYM equal to DT_MIPS_SYMTABNO): _start leaves those alone. A
# tool that fails says nothing about the program, so it fails the check too.
# A program that fails is removed, so that the build fails again until it is
# mended.
#   check_static.sh NM READELF PROGRAM
set -u
nm=$1 readelf=$2 prog=$3
fail() { echo "$prog: $*" >&2; rm -f "$prog"; exit 1; }

undefined=$("$nm" -u "$prog") || fail "$nm -u failed"
[ -z "$undefined" ] || fail "undefined symbols: $(echo $undefined | head -c 300)"
header=$("$readelf" -hW "$prog") || fail "$readelf -h failed"
grep -qE '^ *Type: +DYN ' <<<"$header" || fail "not position-independent"
segments=$("$readelf" -lW "$prog") || fail "$readelf -l failed"
! grep -q INTERP <<<"$segments" || fail "asks for an interpreter"
relocations=$("$readelf" -rW "$prog") || fail "$readelf -r failed"
[ "$(echo $relocations)" = "There are no relocations in this file." ] ||
  fail "dynamic relocations that nothing would apply: $(echo $relocations | head -c 300)"
if grep -qE '^ *Machine: +MIPS' <<<"$header"; then
  dynamic=$("$readelf" -dW "$prog") || fail "$readelf -d failed"
  tag() { awk -v t="($1)" '$2 == t { print $3 }' <<<"$dynamic"; }
  gotsym=$(tag MIPS_GOTSYM) symtabno=$(tag MIPS_SYMTABNO)
  [ -n "$gotsym" ] && [ -n "$symtabno" ] ||
    fail "no DT_MIPS_GOTSYM or DT_MIPS_SYMTABNO in the dynamic section"
  [ $((gotsym)) = $((symtabno)) ] ||
    fail "global GOT entries that _start would not relocate (DT_MIPS_GOTSYM $gotsym, DT_MIPS_SYMTABNO $symtabno)"
fi
exit 0
