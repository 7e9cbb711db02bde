#!/usr/bin/env bash
# After each link of a freestanding program: it must stand alone, and the
# kernel must be able to load it at any address with nothing else to help.
# Nothing undefined (no C library to provide it), a position-independent
# executable (ELF type DYN) with no interpreter, and no dynamic relocation
# but those the program's own relocator applies (src/reloc.cpp): each of a
# type of arch::RELOCS, which the build's compiler reads out of the
# architecture file (cmake/reloc_types.cpp), and against symbol 0; or a
# null entry, which asks for nothing. On MIPS, where the relocator adds the
# load bias to the GOT's local entries, the GOT must have no global entries
# (DT_MIPS_GOTSYM equal to DT_MIPS_SYMTABNO): it leaves those alone. A tool
# that fails says nothing about the program, so it fails the check too. A
# program that fails is removed, so that the build fails again until it is
# mended. The compiler comes with the flags that pick the build's machine
# (clang's --target): without them it would read the host's types.
#   check_static.sh NM READELF PROGRAM SOURCE_DIR CXX [CXX_FLAGS...]
set -u
nm=$1 readelf=$2 prog=$3 source_dir=$4
shift 4
cxx=("$@")
fail() { echo "$prog: $*" >&2; rm -f "$prog"; exit 1; }

undefined=$("$nm" -u "$prog") || fail "$nm -u failed"
[ -z "$undefined" ] || fail "undefined symbols: $(echo $undefined | head -c 300)"
header=$("$readelf" -hW "$prog") || fail "$readelf -h failed"
grep -qE '^ *Type: +DYN ' <<<"$header" || fail "not position-independent"
segments=$("$readelf" -lW "$prog") || fail "$readelf -l failed"
! grep -q INTERP <<<"$segments" || fail "asks for an interpreter"
relocations=$("$readelf" -rW "$prog") || fail "$readelf -r failed"
assembly=$("${cxx[@]}" -std=c++20 -S -o - -I "$source_dir/src" -x c++ \
  "$source_dir/cmake/reloc_types.cpp") ||
  fail "${cxx[*]} could not read the relocator's types"
mangled=$(grep -o -m 1 '_Z7applied[A-Za-z0-9_]*' <<<"$assembly" | head -n 1)
applied=$(grep -o 'Lj[0-9]*E' <<<"$mangled" | tr -dc '0-9\n' | grep -v -x 0)
[ -n "$applied" ] || fail "no relocation type for the relocator in $mangled"
# Each entry: offset, r_info, type, then the symbol and addend. r_info as
# readelf shows it (n64's too): the symbol above the type, 8 bits of type in
# 32-bit files, 32 in 64-bit ones. Every entry a table announces is read.
if grep -qE '^ *Class: +ELF64' <<<"$header"; then
  type_bits=32
else
  type_bits=8
fi
announced=0 read_entries=0
while read -r line; do
  if [[ $line =~ contains\ ([0-9]+)\ entr ]]; then
    announced=$((announced + BASH_REMATCH[1]))
  elif [[ $line =~ ^([0-9a-f]+)\ +([0-9a-f]+)\ +(R_[A-Z0-9_]+) ]]; then
    read_entries=$((read_entries + 1))
    info=$((16#${BASH_REMATCH[2]}))
    # A null entry (R_*_NONE against symbol 0; MIPS's table starts with
    # one) asks for nothing.
    [ "$info" = 0 ] && continue
    type=$((info & ((1 << type_bits) - 1)))
    symbol=$(((info >> type_bits) & 0xffffffff))
    grep -q -x "$type" <<<"$applied" ||
      fail "a dynamic relocation that the relocator does not apply: $line"
    [ "$symbol" = 0 ] ||
      fail "a dynamic relocation against a symbol, which the relocator leaves alone: $line"
  fi
done <<<"$relocations"
[ "$read_entries" = "$announced" ] ||
  fail "$announced dynamic relocations announced, $read_entries read: $(echo $relocations | head -c 300)"
if grep -qE '^ *Machine: +MIPS' <<<"$header"; then
  dynamic=$("$readelf" -dW "$prog") || fail "$readelf -d failed"
  tag() { awk -v t="($1)" '$2 == t { print $3 }' <<<"$dynamic"; }
  gotsym=$(tag MIPS_GOTSYM) symtabno=$(tag MIPS_SYMTABNO)
  [ -n "$gotsym" ] && [ -n "$symtabno" ] ||
    fail "no DT_MIPS_GOTSYM or DT_MIPS_SYMTABNO in the dynamic section"
  [ $((gotsym)) = $((symtabno)) ] ||
    fail "global GOT entries that the relocator would leave alone (DT_MIPS_GOTSYM $gotsym, DT_MIPS_SYMTABNO $symtabno)"
fi
exit 0
