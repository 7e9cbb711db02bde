#!/usr/bin/env bash
# The relocator's object, as the program links it, calls and reads nothing
# but its arguments and its stack: its code runs before the relocations it
# applies, when every GOT or TOC slot and every pointer in data still holds
# a link-time address. Any call, or any address of data, a string, a
# constant pool or a jump table, leaves a relocation in the code naming it;
# only a branch to a label of the code itself, and what finds the GOT or TOC
# pointer from the code's own address, may be there. Every function of the
# object is read, and the relocator's two entries must be among them.
set -euo pipefail
objdump=$1 readelf=$2 object=$3
sections=$("$readelf" -SW "$object")
symbols=$("$readelf" -sW "$object")
relocations=$("$readelf" -rW "$object")
# Labels of the code (not functions) that some assemblers keep for the
# linker (riscv64's branches): symbols without a type in an executable
# section.
code_labels=$(awk '
  FNR == NR {
    gsub(/[][]/, " ")
    if ($1 ~ /^[0-9]+$/ && $NF ~ /^[0-9]+$/ && $(NF - 3) ~ /X/) exec[$1] = 1
    next
  }
  $4 == "NOTYPE" && ($7 in exec) { print $8 }
' <(echo "$sections") <(echo "$symbols"))
for entry in prog_relocate _ZN4prog11relocate_by; do
  grep -q -E " FUNC +GLOBAL .* $entry" <<<"$symbols" || {
    echo "$entry: not defined in $object"
    exit 1
  }
done
status=0
fn=""
while IFS= read -r line; do
  if [[ $line =~ ^[0-9a-f]+\ \<(.*)\>:$ ]]; then
    [[ ${BASH_REMATCH[1]} == .L* ]] && continue  # a label inside a function
    fn=${BASH_REMATCH[1]}
    echo "$fn"
  elif [[ $line =~ ^[[:space:]]*[0-9a-f]+:[[:space:]]+(R_[A-Z0-9_]+)[[:space:]]+([^[:space:]]+)$ ]]; then
    type=${BASH_REMATCH[1]} sym=${BASH_REMATCH[2]%%[-+]0x*}
    # A null type asks for nothing (n64 composes three types in each
    # entry, and MIPS release 6's branches to labels leave the last two
    # null).
    [[ $type == R_*_NONE ]] && continue
    # LoongArch's assembler marks each alignment's padding for the linker,
    # which may shrink it when it relaxes code: it reaches nothing.
    [[ $type == R_LARCH_ALIGN && $sym == '*ABS*' ]] && continue
    # (i386 at -O0 finds the GOT by calling a thunk that reads its return
    # address, the code's own: a call to code beside it, through nothing.)
    case $sym in
      _gp_disp | __gnu_local_gp | .TOC. | _GLOBAL_OFFSET_TABLE_ | __x86.get_pc_thunk.*) continue ;;
    esac
    grep -q -x -F -- "$sym" <<<"$code_labels" && continue
    # 31-bit s390 (ESA mode, no 32-bit immediates) loads constants from a
    # literal pool of the function's own, reached from the code's address:
    # safe only while the pool holds no address, i.e. no relocation of its
    # own.
    if [[ $type == R_390_PC32DBL && $sym == ".rodata.$fn" ]]; then
      grep -q -F "'.rela.rodata.$fn'" <<<"$relocations" || continue
      echo "  $fn: its literal pool holds an address"
      status=1
      continue
    fi
    echo "  $fn: $type $sym"
    status=1
  fi
done < <("$objdump" -dr --no-show-raw-insn "$object")
[ $status = 0 ] && echo "none calls or reads anything"
exit $status
