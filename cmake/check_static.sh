#!/usr/bin/env bash
# After each link of a freestanding program: it must stand alone, and the
# kernel must be able to load it at any address with nothing else to help.
# Nothing undefined (no C library to provide it), a position-independent
# executable (ELF type DYN) with no interpreter, and no dynamic relocations
# (no loader would apply them). A program that fails is removed, so that the
# build fails again until it is mended.
#   check_static.sh NM READELF PROGRAM
set -u
nm=$1 readelf=$2 prog=$3
fail() { echo "$prog: $*" >&2; rm -f "$prog"; exit 1; }

undefined=$("$nm" -u "$prog")
[ -z "$undefined" ] || fail "undefined symbols: $(echo $undefined | head -c 300)"
"$readelf" -hW "$prog" | grep -qE '^ *Type: +DYN ' || fail "not position-independent"
! "$readelf" -lW "$prog" | grep -q INTERP || fail "asks for an interpreter"
relocations=$("$readelf" -rW "$prog")
[ "$(echo $relocations)" = "There are no relocations in this file." ] ||
  fail "dynamic relocations that nothing would apply: $(echo $relocations | head -c 300)"
exit 0
