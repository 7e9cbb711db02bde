#!/usr/bin/env bash
# After each link of a freestanding program: it must stand alone. Nothing
# left undefined (no C library to provide it).
#   check_static.sh NM READELF PROGRAM
set -u
nm=$1 readelf=$2 prog=$3
fail() { echo "$prog: $*" >&2; rm -f "$prog"; exit 1; }

undefined=$("$nm" -u "$prog")
[ -z "$undefined" ] || fail "undefined symbols: $(echo $undefined | head -c 300)"
exit 0
