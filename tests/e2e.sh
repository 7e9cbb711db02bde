#!/usr/bin/env bash
# End-to-end cases: the built program on fixtures, with stdout, stderr and
# exit status compared byte for byte.
#   e2e.sh GROUP PROGRAM [EMULATOR ARGS...]
# A guest with no shell of its own runs the same cases through
# tests/guest_runner.cpp, in two steps of this table:
#   E2E_PLAN=DIR e2e.sh GROUP PROGRAM     the fixtures into DIR/GROUP and
#                                         the runs into DIR/GROUP.plan
#   E2E_RESULTS=FILE e2e.sh GROUP PROGRAM the runner's report of the runs
#                                         compared as a run here compares
# The program is never run by either: what depends on the machine that
# runs it is decided there (`need`), what the ELF file says here.
set -u
group=$1
prog=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
shift 2
emu=("$@")
mode=host
[ -z "${E2E_PLAN:-}" ] || mode=plan
[ -z "${E2E_RESULTS:-}" ] || mode=replay
planning() { [ $mode = plan ]; }

if planning; then
  rm -rf "${E2E_PLAN:?}/$group"
  mkdir -p "$E2E_PLAN/$group"
  T=$(realpath "$E2E_PLAN/$group")
  plan_file=$T.plan
  : >"$plan_file"
else
  T=$(mktemp -d)
  trap 'rm -rf "$T"' EXIT
fi
cd "$T" || exit 1

# Seconds after which a run counts as hung: a run of the program on a
# small fixture takes a fraction of one, so a hang fails in seconds with
# its case's name (timeout's status 124). The large cases (`run --long`)
# take `hang`: more on a slow machine (a guest under qemu-system, where a
# system call costs many times what it costs here).
limit=${E2E_LIMIT:-10}
hang=${E2E_HANG:-50}
# 32 or 64, from the program's ELF class byte.
word_bits=$(($(od -An -j4 -N1 -tu1 "$prog") * 32))
# The ELF machine (8 is MIPS), whichever the byte order.
machine=$(($(od -An -j18 -N1 -tu1 "$prog") + $(od -An -j19 -N1 -tu1 "$prog")))
emulated() { [ ${#emu[@]} -gt 0 ]; }
# Bytes of the machine's memory (MemTotal, SwapTotal, MemAvailable): Linux's
# default overcommit refuses a private mapping larger than memory and swap
# (`room`), so a case that maps more is skipped on a smaller machine, never
# passed.
meminfo() { awk -v k="$1:" '$1 == k { printf "%.0f\n", $2 * 1024 }' /proc/meminfo; }
room=$(($(meminfo MemTotal) + $(meminfo SwapTotal)))
mib() { echo "$(($1 >> 20)) MiB"; }

E_NOARG=$'\e[1;31mProper arguments not provided:\n  Usage: ./main <input path> <alignemnt>\e[0m\n'
E_FOPEN=$'\e[1;31mError opening\e[0m\n'
E_MALLOC=$'\e[1;31mError allocating memory\e[0m\n'
E_UNFULL=$'\e[1;31mRead an unaligned ammount of bytes\e[0m\n'
E_BADLINE=$'\e[1;31mMalformed aligned line\e[0m\n'
E_WRITE=$'\e[1;31mError writing output\e[0m\n'

ann() { printf '\e[36mOpening '\''%s'\''...\e[0m\n' "$1"; }
hex() { printf '0x%016X\n' "$@"; }

# A command this machine lacks fails the group, wherever it was called
# (bash runs this in a subshell: the mark is a file).
command_not_found_handle() {
  echo "FAIL $group: command not found: $1" >&2
  : >"$T/not_found"
  return 127
}
pass=0 fail=0 skipped=0

# One token of a plan or of the runner's report: bytes outside a plain set
# as %XX, the empty string as a lone %.
esc() {
  local LC_ALL=C s=$1 out= c i
  [ -n "$s" ] || { echo %; return; }
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    case $c in
    [A-Za-z0-9._/:,=+@^-]) out+=$c ;;
    *) printf -v c '%%%02X' "'$c"; out+=$c ;;
    esac
  done
  echo "$out"
}
unesc() { [ "$1" = % ] || printf '%b' "${1//%/\\x}"; }
plan_line() {  # WORD...: one line of the plan
  local w line=
  for w in "$@"; do line+="${line:+ }$(esc "$w")"; done
  echo "$line" >>"$plan_file"
}
# The runner's report, each run's line by its name (a run in a subshell
# finds its own).
declare -A reported=()
if [ $mode = replay ]; then
  while IFS= read -r line; do
    case $line in
    "@@@ case "* | "@@@ skip "*)
      read -r _ _ key _ <<<"$line"
      reported[$key]=$line
      ;;
    "@@@ call "*)  # a clean run's call: INPUT NAME INDEX ROLE BYTES WRITES
      read -r _ _ key rest <<<"$line"
      echo "$rest" >>"$T/calls.$key"
      ;;
    "@@@ trace "*)  # a traced run's call: NAME LINE
      read -r _ _ key rest <<<"$line"
      echo "$rest" >>"$T/trace.$key"
      ;;
    "@@@ fact page "*) reported_page=${line##* } ;;
    esac
  done <"$E2E_RESULTS"
fi
# reported_run NAME: the report of the run NAME into R_*: R_kind is case,
# skip (R_reason) or none.
reported_run() {
  local line=${reported[$(esc "$1")]-} rest
  R_kind=none
  [ -n "$line" ] || return 0
  read -r _ R_kind _ rest <<<"$line"
  if [ "$R_kind" = skip ]; then
    R_reason=$(unesc "$rest")
    return 0
  fi
  read -r R_status R_outlen R_outsum R_errlen R_errsum R_lines R_peak R_base \
    R_ms R_outhead R_errhead <<<"$rest"
}

# run [OPTION...] ARGS...: the program on ARGS, standard input /dev/null
# unless an option says otherwise. The options are the special invocations,
# made alike here and by the runner:
#   --long                the limit of large cases (hang)
#   --stdin=closed        no standard input
#   --pieces=FILE:N,M     standard input a pipe fed FILE in pieces cut at
#                         offsets N, M, with a pause after each piece
#   --fifo=NAME:FILE:N,M  the FIFO NAME fed likewise while the run lasts
#   --stdout=full         standard output /dev/full
#   --stdout=closed       no standard output
#   --stdout=sip          a pipe whose reader takes 1 byte and closes
#   --stdout=head:N       a pipe whose reader keeps N bytes and closes
#   --stdout=line         a pipe whose reader leaves after the first line
#   --stderr=stdout       standard error into standard output
#   --vmem=KIB            the address space limited just before the start
#   --peak=FILE           the run's peak memory in KiB into FILE
#   --trace=FILE          traced by the tracer (trace's), its log in FILE
#   --base=FIFO           (the runner) the start of the program's first
#                         mapping, read while its read of FIFO waits
#   --whole               (the runner) the output reported whole, not as a
#                         length and a digest
# In a plan a run is a line, named by case_name; in a replay it is the
# runner's report of that line: the output whole, or (what `same`, `dump`
# and `lines_of` read) a line of its length, digest and first bytes.
run() {
  case $mode in
  plan) plan_run "$@"; return 0 ;;
  replay) replay_run "$@"; return ;;
  esac
  local t=$limit stdin= fifo= vmem= peak= err= log=
  run_stdout=
  while :; do
    case ${1-} in
    --long) t=$hang ;;
    --stdin=closed) stdin=closed ;;
    --pieces=*) stdin=${1#--pieces=} ;;
    --fifo=*) fifo=${1#--fifo=} ;;
    --stdout=*) run_stdout=${1#--stdout=} ;;
    --stderr=stdout) err=1 ;;
    --vmem=*) vmem=${1#--vmem=} ;;
    --peak=*) peak=${1#--peak=} ;;
    --trace=*) log=${1#--trace=} ;;
    --base=* | --whole) ;;
    *) break ;;
    esac
    shift
  done
  run_cmd=(timeout "$t" "${emu[@]}" "$prog" "$@")
  [ -z "$vmem" ] ||
    run_cmd=(timeout "$t" bash -c "ulimit -v $vmem && exec \"\$0\" \"\$@\"" "${emu[@]}" "$prog" "$@")
  [ -z "$peak" ] || run_cmd=(/usr/bin/time -f %M -o "$peak" "${run_cmd[@]}")
  [ -z "$log" ] || run_cmd=(timeout "$t" "${tracer[@]}" "$trace_to" "$log" "$prog" "$@")
  if [ -n "$fifo" ]; then
    # The writer ends with the run: a run that never opens the FIFO (a
    # crash at entry, say) fails the case instead of leaving it waiting.
    local writer rc
    pieces "${fifo#*:}" >"${fifo%%:*}" &
    writer=$!
    if [ -n "$err" ]; then launch 2>&1; else launch; fi
    rc=$?
    kill $writer 2>/dev/null
    wait $writer
    return $rc
  fi
  case $stdin in
  "") if [ -n "$err" ]; then launch 2>&1; else launch; fi ;;
  closed) if [ -n "$err" ]; then launch <&- 2>&1; else launch <&-; fi ;;
  *) if [ -n "$err" ]; then pieces "$stdin" | launch 2>&1; else pieces "$stdin" | launch; fi ;;
  esac
}
launch() {  # run_cmd with run_stdout
  case $run_stdout in
  full) "${run_cmd[@]}" >/dev/full ;;
  closed) "${run_cmd[@]}" >&- ;;
  sip) "${run_cmd[@]}" | head -c 1 >/dev/null; return "${PIPESTATUS[0]}" ;;
  head:*) "${run_cmd[@]}" | head -c "${run_stdout#head:}"; return "${PIPESTATUS[0]}" ;;
  line) "${run_cmd[@]}" | head -n 1 >/dev/null; return "${PIPESTATUS[0]}" ;;
  *) "${run_cmd[@]}" ;;
  esac
}
# FILE:N,M...: FILE's bytes in pieces cut at those offsets, with pauses, so
# that reads come short.
pieces() {
  local file=${1%%:*} cuts=${1#*:} from=0 to
  for to in ${cuts//,/ }; do
    tail -c +$((from + 1)) "$file" | head -c $((to - from))
    sleep 0.05
    from=$to
  done
  tail -c +$((from + 1)) "$file"
}
plan_run() {
  local t=$limit opts=()
  while [[ ${1-} == --* ]]; do
    [ "$1" != --long ] || t=$hang
    opts+=("$1")
    shift
  done
  plan_line case "${case_name:-run}" "$t" "${opts[@]}" -- "$@"
}
replay_run() {
  local whole= peak= log= key quiet=
  while [[ ${1-} == --* ]]; do
    case $1 in
    --whole) whole=1 ;;
    --peak=*) peak=${1#--peak=} ;;
    --trace=*) log=${1#--trace=} ;;
    --stdout=head:*) ;;
    --stdout=*) quiet=1 ;;  # no output of the run's to be had here
    esac
    shift
  done
  reported_run "${case_name:-run}"
  [ "$R_kind" = case ] || return 125
  if [ -n "$log" ]; then
    key=$(esc "$case_name")
    while read -r line; do unesc "$line"; echo; done <"$T/trace.$key" >"$log" 2>/dev/null
  fi
  [ -z "$peak" ] || echo "$R_peak" >"$peak"
  if [ -n "$whole" ]; then
    unesc "$R_outhead"
    unesc "$R_errhead" >&2
  else
    [ -n "$quiet" ] || echo "@@digest $R_outlen $R_outsum $R_lines $R_outhead"
    echo "@@digest $R_errlen $R_errsum - $R_errhead" >&2
  fi
  [ "$R_status" != hang ] || return 124
  return "$R_status"
}
# A replayed run's output file, if it holds the runner's digest line: its
# fields into D (length, digest, lines, first bytes). (No subshell: a guest
# under qemu-system pays for each.)
digest_of() {  # FILE
  local tag
  [ $mode = replay ] && read -r tag D_len D_sum D_lines D_head <"$1" 2>/dev/null &&
    [ "$tag" = @@digest ]
}
# same GOT WANT: the run's output GOT is WANT's bytes.
same() {
  if digest_of "$1"; then
    [ "$(cksum <"$2")" = "$D_sum $D_len" ]
  else
    cmp -s "$1" "$2"
  fi
}
dump() {  # FILE: its first bytes, shown
  if digest_of "$1"; then
    echo " ($D_len bytes in the runner's report, its first shown)"
    unesc "$D_head" | od -c | head -8
  else
    od -c "$1" | head -8
  fi
}
lines_of() {  # FILE
  if digest_of "$1"; then echo "$D_lines"; else wc -l <"$1"; fi
}
# need NAME FACT OP BYTES REASON: the case NAME is run only where the
# machine's FACT (room: memory and swap; available: MemAvailable;
# mappable: the largest mapping its kernel grants; random_mmap: 1 where its
# kernel maps a file at random in each new program, else 0; these two only the
# runner measures, on a kernel of its own: here they hold) is
# -OP BYTES, else it is skipped for REASON, in which {} stands for the
# figure. In a plan the runner decides, on the machine that runs the
# program.
need() {
  local name=$1 fact=$2 op=$3 bytes=$4 reason=$5 v
  case $mode in
  plan) plan_line need "$fact" "$op" "$bytes" "$reason"; return 0 ;;
  replay) return 0 ;;
  esac
  case $fact in
  room) v=$room ;;
  available) v=$(meminfo MemAvailable) ;;
  mappable | random_mmap) return 0 ;;
  esac
  [ "$v" -"$op" "$bytes" ] && return 0
  skip "$name" "${reason//\{\}/$(mib "$v")}"
  return 1
}
# sparse FILE BYTES: FILE extended to BYTES with a hole; drop FILE; fifo
# NAME: made by the runner in a plan (no image holds a hole of gigabytes).
sparse() {
  case $mode in
  plan) plan_line truncate "$1" "$2" ;;
  host) truncate -s "$2" "$1" ;;
  esac
}
drop() { if planning; then plan_line rm "$1"; else rm -f "$1"; fi; }
fifo() {
  case $mode in
  plan) plan_line mkfifo "$1" ;;
  host) mkfifo "$1" ;;
  esac
}

# check NAME STATUS STDOUT STDERR COMMAND...
# With E2E_TIMES set, each case's seconds are printed (where a slow
# machine's time goes).
# since T0 NAME: with E2E_TIMES, the seconds since EPOCHREALTIME was T0.
# (In bash's own arithmetic, microseconds: a command started for each case
# would cost a guest under qemu-system a tenth of a second.)
since() {
  [ -z "${E2E_TIMES:-}" ] || [ -z "$1" ] || {
    local us=$((${EPOCHREALTIME/./} - ${1/./}))
    printf 'time %s/%s %d.%02d s\n' "$group" "$2" $((us / 1000000)) $((us % 1000000 / 10000))
  }
}
check() {
  local name=$1 want_rc=$2 want_out=$3 want_err=$4 t0=${EPOCHREALTIME-}
  shift 4
  R_kind=none
  case_name=$name "$@" >out 2>err </dev/null
  local rc=$?
  planning && return
  if [ $mode = replay ]; then
    case $R_kind in
    skip) skip "$name" "$R_reason"; return ;;
    none)
      fail=$((fail + 1))
      echo "FAIL $group/$name: not in the runner's report (the runner ended before it)"
      exit 1
      ;;
    esac
    [ -z "${E2E_TIMES:-}" ] ||
      printf 'time %s/%s %d.%02d s\n' "$group" "$name" $((R_ms / 1000)) $((R_ms % 1000 / 10))
  else
    since "$t0" "$name"
  fi
  printf '%s' "$want_out" >want_out
  printf '%s' "$want_err" >want_err
  if [ "$rc" = "$want_rc" ] && same out want_out && same err want_err; then
    pass=$((pass + 1))
    return
  fi
  fail=$((fail + 1))
  echo "FAIL $group/$name: status $rc, want $want_rc"
  [ "$want_rc" = 124 ] || ended_by_hang "$rc" "$name"
  same out want_out || { echo " stdout:"; dump out; echo " want:"; od -c want_out | head -8; }
  same err want_err || { echo " stderr:"; dump err; echo " want:"; od -c want_err | head -8; }
}
skip() { skipped=$((skipped + 1)); echo "skip $group/$1: $2"; }
# left_out NAME: the case is one that E2E_LEAVE_OUT names (GROUP/NAME,
# separated by spaces), to be shown as skipped; a run that leaves a case out
# proves it elsewhere.
left_out() {
  case " ${E2E_LEAVE_OUT:-} " in
  *" $group/$1 "*) skip "$1" "left out of this run (E2E_LEAVE_OUT)" ;;
  *) return 1 ;;
  esac
}
# ended_by_hang STATUS NAME: a run that hung (timeout's 124) would hang the
# cases after it too, so the group ends here, within seconds of the hang.
# (GNU timeout's status, and SIGTERM's, by which busybox's ends a run.)
ended_by_hang() {
  [ "$1" = 124 ] || [ "$1" = 143 ] || return 0
  echo "FAIL $group/$2: no end within its limit (a hang); the cases after it are not run" >&2
  exit 1
}

# Three aligned lines of 8 bytes.
printf '17   42\n05   99\n80   16\n' >three.txt
LIST3=$(ann three.txt; hex 0x11 0x05 0x50)$'\n'
ANN3=$(ann three.txt)$'\n'

# Pieces of three.txt that split records: '17 ', '  42\n0', the rest.
PIECES3=three.txt:3,9
# COUNT lines of FILE's, FILE doubled past the count and cut there: a large
# input copied, not printed line by line by awk, which a guest under
# qemu-system takes many times longer to do (mips64el's, whose machine has
# no FPU, half a minute for 200,000 lines).
doubled() {  # FILE COUNT
  cp "$1" x
  while [ "$(wc -l <x)" -lt "$2" ]; do cat x x >y && mv y x; done
  head -n "$2" x
  rm -f x
}
# COUNT records of 8 bytes ("00000 0", "00001 1", ...): the larger inputs
# of the fault injection and the trace.
eight_byte_records() {  # COUNT
  awk 'BEGIN { for (i = 0; i < 1000; i++) printf "%05d %d\n", i, i % 10 }' >block8.txt
  doubled block8.txt "$1"
  rm -f block8.txt
}

case $group in
args)
  check none 1 "" "$E_NOARG" run
  check one 1 "" "$E_NOARG" run three.txt
  check three 1 "" "$E_NOARG" run three.txt 8 8
  ;;
open)
  check missing 1 "$(ann nope.txt)"$'\n' "$E_FOPEN" run nope.txt 8
  check empty_path 1 "$(ann '')"$'\n' "$E_FOPEN" run '' 8
  check bad_alignment_after_open 1 "$(ann nope.txt)"$'\n' "$E_FOPEN" run nope.txt abc
  mkdir adir
  check directory 1 "$(ann adir)"$'\n' "$E_UNFULL" run adir 8
  # Even a read of 0 bytes fails on a directory.
  check directory_alignment_0 1 "$(ann adir)"$'\n' "$E_UNFULL" run adir 0
  if emulated; then
    skip stdin_closed "the emulator holds descriptors of its own, so open never hands out 0"
  else
    check stdin_closed 1 "$ANN3" "$E_FOPEN" run --stdin=closed three.txt 8
  fi
  ;;
read)
  check three_lines 0 "$LIST3" "" run three.txt 8
  check wider_than_a_line 1 "$ANN3" "$E_UNFULL" run three.txt 16
  check larger_than_the_file 1 "$ANN3" "$E_UNFULL" run three.txt 100
  printf '17   42\n05   99\n80   16' >nolf.txt
  check no_final_line_feed 1 "$(ann nolf.txt)"$'\n' "$E_UNFULL" run nolf.txt 8
  printf '17   42\n05   99\n80   16\n1' >tail.txt
  check unaligned_tail 1 "$(ann tail.txt)"$'\n' "$E_UNFULL" run tail.txt 8
  # Records are checked in order: the malformed one comes before the end.
  printf '17   42\n1234567\n8' >bad_then_tail.txt
  check malformed_before_unaligned_end 1 "$(ann bad_then_tail.txt)"$'\n' \
    "$E_BADLINE" run bad_then_tail.txt 8
  : >empty.txt
  check empty_file 0 "$(ann empty.txt)"$'\n' "" run empty.txt 8
  check alignment_0 0 "$ANN3" "" run three.txt 0
  printf '%s\n' '12345678 87654321' '00000017 00000042' >eighteen.txt
  check alignment_text_1x 0 "$(ann eighteen.txt; hex 12345678 17)"$'\n' "" \
    run eighteen.txt 1x  # '1x' is 18: 'x' adds digit 8
  check unmappable_alignment 1 "$ANN3" "$E_MALLOC" run three.txt 18446744073709551615
  check huge_alignment 1 "$ANN3" "$E_MALLOC" run three.txt 4611686018427387904
  # Alignments at the edges of the machine's word. A 64-bit machine maps
  # the record and finds the file too short for it; on a 32-bit one the
  # record's size does not fit a word, or its pages would wrap: memory that
  # can't be had, never a shorter record. 2^64 - 1 is unmappable_alignment
  # above, on every machine.
  edge=$E_UNFULL
  [ "$word_bits" = 64 ] || edge=$E_MALLOC
  for a in 4294967295 4294967296 4294967304; do
    if [ "$word_bits" = 64 ] &&
      ! need "alignment_$a" room gt $a "memory and swap ({}) hold no mapping of $(mib $a)"; then
      continue
    fi
    check "alignment_$a" 1 "$ANN3" "$edge" run three.txt $a
  done
  # 3 GiB, sparse: the second record is zeros. A 32-bit program must open it
  # as a large file (which only a build the kernel runs itself can show:
  # under qemu the host opens every file large); it reads two records only.
  printf '17   42\n' >large.txt
  sparse large.txt $((3 << 30))
  check large_file 1 "$(ann large.txt)"$'\n' "$E_BADLINE" run large.txt 8
  drop large.txt
  check pipe_in_pieces 0 "$(ann /dev/stdin; hex 0x11 0x05 0x50)"$'\n' "" \
    run --pieces=$PIECES3 /dev/stdin 8
  fifo fifo
  check fifo_in_pieces 0 "$(ann fifo; hex 0x11 0x05 0x50)"$'\n' "" \
    run --fifo=fifo:$PIECES3 fifo 8
  ;;
parse)
  printf '17   42\n12345678\n80   16\n' >bad.txt
  check malformed_after_good 1 "$(ann bad.txt)"$'\n' "$E_BADLINE" run bad.txt 9
  printf ' 5 6\n3 4\r\n' >odd.txt
  check space_and_cr 0 "$(ann odd.txt; hex 5 3)"$'\n' "" run odd.txt 5
  printf '1\0002 3\n' >nul.txt
  check nul_in_field 0 "$(ann nul.txt; hex 1)"$'\n' "" run nul.txt 6
  # Whole-page records, malformed in each of the three ways.
  { printf '1'; head -c 4095 /dev/zero | tr '\0' '7'; } >page_nospace.txt
  { printf '1'; head -c 4095 /dev/zero | tr '\0' ' '; } >page_spaces.txt
  { printf '1 '; head -c 4094 /dev/zero | tr '\0' '7'; } >page_nolf.txt
  for f in page_nospace page_spaces page_nolf; do
    check "$f" 1 "$(ann $f.txt)"$'\n' "$E_BADLINE" run $f.txt 4096
  done
  ;;
listing)
  printf '42 1\n' >one.txt
  check one_line 0 "$(ann one.txt; hex 42)"$'\n' "" run one.txt 5
  printf '%s\n' '18446744073709551615 7' '18446744073709551616 7' \
    '09223372036854775808 7' '00000000000000000255 7' >big.txt
  check large_and_wrapping 0 "$(ann big.txt)"$'\n0xFFFFFFFFFFFFFFFF\n0x0000000000000000\n0x8000000000000000\n0x00000000000000FF\n' \
    "" run big.txt 23
  cp "$here/../examples/records.txt" records.txt
  check example 0 "$(ann records.txt; awk '{ printf "0x%016X\n", $1 }' records.txt)"$'\n' "" \
    run records.txt 14
  ;;
output)
  check dev_full 1 "" "$E_WRITE" run --stdout=full three.txt 8
  check stdout_closed 1 "" "$E_WRITE" run --stdout=closed three.txt 8
  awk 'BEGIN { for (i = 0; i < 1000; i++) printf "%05d   %05d\n", i, i % 7 }' >block.txt
  doubled block.txt 100000 >lines.txt
  check closed_pipe_is_sigpipe 141 "" "" run --stdout=sip lines.txt 14
  ;;
scale)
  # Two million records, and their listing, with their peak memory where
  # the kernel runs the program itself. A run that leaves the listing out
  # (a guest under qemu-system, where its six million writes take minutes)
  # measures the peak alone, of the first half million records with the
  # same bound (what a kernel adds past the pairs, a huge page or a block
  # held whole, is 2 MiB or more at any count), the run ended by SIGPIPE at
  # its first line, once every pair is held and the columns are filled.
  listing=1 records=2000000
  if left_out two_million_lines; then
    listing= records=500000
  fi
  # The records: a block of 9973 (a prime, so that no power-of-two share of
  # the stack lines up with it) doubled past the count and cut there.
  t0=${EPOCHREALTIME-}
  awk 'BEGIN { for (i = 0; i < 9973; i++) {
      a = (i * 7919) % 100000
      printf "%05d   %05d\n", a, i >"block.txt"; printf "0x%016X\n", a >"block.want" } }'
  doubled block.txt $records >two_million.txt
  if [ -n "$listing" ]; then
    { ann two_million.txt; doubled block.want $records; } >want_full
  fi
  rm -f block.txt block.want
  since "$t0" input
  want_rc=0
  t0=${EPOCHREALTIME-}
  # (The runner measures the peak as /usr/bin/time does: wait4's.)
  peak= opts=(--long)
  if ! emulated && { [ $mode != host ] || [ -x /usr/bin/time ]; }; then
    peak=1 opts+=(--peak=peak)
    if [ -z "$listing" ]; then
      want_rc=141
      ann two_million.txt >want_full
      opts+=(--stdout=head:"$(wc -c <want_full)")
    fi
  fi
  case_name=two_million_lines run "${opts[@]}" two_million.txt 14 >full_out 2>full_err
  rc=$?
  since "$t0" two_million_lines
  ended_by_hang $rc two_million_lines
  if [ -z "$listing" ] && [ -z "$peak" ]; then
    :
  elif [ $rc = $want_rc ] && same full_out want_full && same full_err /dev/null; then
    [ -z "$listing" ] || pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL $group/two_million_lines: status $rc, want $want_rc, $(lines_of full_out) lines"
  fi
  rm -f want_full full_out full_err
  # The peak: the data's floor of 16 bytes a record (each pair once) and
  # 2 MiB, at the kernel's own page size.
  if emulated; then
    skip peak_memory "the emulator's own memory would be measured"
  elif [ -z "$peak" ]; then
    skip peak_memory "no /usr/bin/time (Debian's time)"
  else
    limit=$(((16 * records + (2 << 20)) >> 10))
    kib=$(tail -n 1 peak)
    if [ $rc = $want_rc ] && [ "$kib" -le $limit ]; then
      pass=$((pass + 1))
    else
      fail=$((fail + 1))
      echo "FAIL $group/peak_memory: status $rc, $kib KiB, at most $limit KiB"
    fi
  fi
  drop two_million.txt
  rm -f peak
  if emulated; then
    skip memory_limit "the emulator reserves the guest's address space up front"
  else
    # More records than 2 MiB of address space holds pairs for (16 bytes
    # each, for 4 bytes of input): the mapping that fails is the message.
    # The limit is set just before the program replaces the shell, whose
    # own mappings are larger; the program's take some 200 KiB of it. From
    # a file, not a pipe: the same records, each read a fraction of the
    # cost (a guest under qemu-system pays 84 us a pipe read, 2 from a
    # file).
    yes '1 2' | head -c $((1 << 20)) >beyond.txt
    check memory_limit 1 "$(ann beyond.txt)"$'\n' "$E_MALLOC" \
      run --long --vmem=2048 beyond.txt 4
    drop beyond.txt
  fi
  # One record larger than one read may ask for (2^31 + 8 bytes, sparse):
  # read in pieces, and listed; it fills 2 GiB, so it is a slow case. o32
  # MIPS (machine 8) and SH-4 (42) have 2 GiB of address space, too little
  # to hold the record.
  printf '17   42\n' >big_record.txt
  sparse big_record.txt 2147483656
  # Each run fills 2 GiB: one at a time on this machine, however many
  # builds test at once. (A kernel's guest runs alone and has no flock.)
  exec 9>"${TMPDIR:-/tmp}/main-e2e-big-record.lock"
  [ $mode != host ] || ! command -v flock >/dev/null || flock 9
  if left_out big_record; then
    :
  elif [ "$word_bits" = 32 ] && { [ "$machine" = 8 ] || [ "$machine" = 42 ]; }; then
    check big_record 1 "$(ann big_record.txt)"$'\n' "$E_MALLOC" \
      run big_record.txt 2147483656
  # The record is read in whole: every page of it is touched. A kernel
  # whose address space is smaller than the record (m68k's window of 768
  # MiB) cannot map it at all.
  elif need big_record mappable ge 2147483656 \
    "the kernel maps at most {} in one piece, no record of 2 GiB" &&
    need big_record available ge $((2147483656 + (64 << 20))) \
      "{} of memory available hold no record of 2 GiB"; then
    check big_record 0 "$(ann big_record.txt; hex 0x11)"$'\n' "" \
      run --long big_record.txt 2147483656
  fi
  exec 9>&-
  drop big_record.txt
  ;;
load)
  # Loaded at a random address: two runs, each held in its first read on a
  # FIFO whose writer stays open, show where their own file is mapped.
  if emulated; then
    skip random_base "under the emulator the mappings are the emulator's"
  elif ! need random_base random_mmap gt 0 \
    "this kernel maps a file at one place in every program: three programs' mappings of their own file lie at one address"; then
    :
  elif [ $mode = replay ] && reported_run random_base_fifo_a && [ "$R_kind" = skip ]; then
    skip random_base "$R_reason"
  else
    first_mapping() {
      local fifo=$1 pid line
      if [ $mode != host ]; then
        case_name=random_base_$fifo run --base="$fifo" "$fifo" 8 >/dev/null 2>&1
        [ "${R_kind-}" != case ] || unesc "$R_base"
        echo
        return
      fi
      mkfifo "$fifo"
      exec 3<>"$fifo"
      "$prog" "$fifo" 8 >"$fifo.out" 2>&1 3>&- &
      pid=$!
      # The announcement comes before the open; the read then waits.
      for _ in $(seq 100); do [ -s "$fifo.out" ] && break; sleep 0.02; done
      sleep 0.05
      line=$(grep -m1 -F "$prog" "/proc/$pid/maps")
      exec 3>&-
      timeout 10 tail --pid="$pid" -f /dev/null
      echo "${line%%-*}"
    }
    # A 32-bit kernel draws the base from 8 bits, and MIPS keeps a file's
    # mapping to its cache's 64 KiB colours, which leaves an o32 program
    # 16 places (one pair in 16 lands alike): five runs, which a random
    # base leaves all alike once in 65536 there, and a fixed one always.
    bases=()
    for fifo in fifo_a fifo_b fifo_c fifo_d fifo_e; do bases+=("$(first_mapping $fifo)"); done
    if ! printf '%s\n' "${bases[@]}" | grep -qx '' &&
      [ "$(printf '%s\n' "${bases[@]}" | sort -u | wc -l)" -gt 1 ]; then
      pass=$((pass + 1))
    else
      fail=$((fail + 1))
      echo "FAIL $group/random_base: first mappings at$(printf " '%s'" "${bases[@]}")"
    fi
  fi
  ;;
faults)
  # Every system call failed in turn, as strace injects it: the run must end
  # with the message of what failed and status 1 (for close, munmap and
  # prctl: the whole listing and status 0), standard output holding exactly
  # what was written before the failure; never a signal, never a hang. The
  # calls come from a clean traced run, so that new calls are covered as
  # they come.
  # In a plan the runner makes the runs, as strace would, with seccomp's
  # user notification (tests/guest_runner.cpp): the clean runs, their calls
  # and every fault below, which the replay then compares here.
  CALLS=openat,read,write,close,mmap,munmap,prctl
  declare -A ERRNOS=([openat]="ENOENT EMFILE EACCES" [read]="EIO EINTR"
                     [write]="EIO ENOSPC EPIPE" [mmap]=ENOMEM [mmap2]=ENOMEM
                     [close]=EIO [munmap]=EINVAL [prctl]=EINVAL)
  if [ $mode = replay ] && reported_run all && [ "$R_kind" = skip ]; then
    skip all "$R_reason"
  elif [ $mode = host ] && emulated; then
    skip all "strace cannot follow the guest's calls under the emulator"
  elif [ $mode = host ] && ! command -v strace >/dev/null; then
    skip all "strace is not installed (Debian's strace)"
  elif planning; then
    for name in "${!ERRNOS[@]}"; do plan_line errnos "$name" "${ERRNOS[$name]// /,}"; done
    eight_byte_records 200000 >many.txt
    head -c $((8 * 13000)) many.txt >several.txt
    plan_line faults "$hang" "$CALLS,mmap2"
  else
    # mmap2 is the mapping call of 32-bit machines; the strace of a machine
    # without them (mips64el's n64) knows no such name. (The runner makes
    # no call its machine lacks.)
    if [ $mode = replay ] || strace -qq -o /dev/null -e trace=mmap2 true 2>/dev/null; then
      CALLS+=,mmap2
    fi
    # One line per call of a trace: name, its index among the calls of that
    # name, its role, the bytes on standard output before it, and the writes
    # up to and including it. (-f, without which strace drops --seccomp-bpf
    # and stops at every call, puts the process id first.)
    calls_in() {  # TRACE INPUT
      awk -v input="$2" '
        { sub(/^[0-9]+ +/, "") }
        match($0, /^[a-z0-9_]+\(/) {
          name = substr($0, 1, RLENGTH - 1)
          k = ++count[name]
          role = name
          if (name == "openat") role = index($0, "\"" input "\"") ? "open_input" : "open_zero"
          if (name == "write") { writes++; role = $0 ~ /^write\(1,/ ? "write_out" : "write_err" }
          print name, k, role, out + 0, writes + 0
          if (role == "write_out") out += $NF
        }' "$1"
    }
    # A clean traced run of every call, into clean_out.
    # The runner's clean run of INPUT in a replay: its calls, and clean_out
    # the listing it must have made.
    replayed_calls() {  # INPUT
      reported_run "$1:clean"
      [ "$R_kind" != case ] || [ "$R_status" != hang ] || ended_by_hang 124 "$1:clean"
      { ann "$1"; awk '{ printf "0x%016X\n", $1 }' "$1"; } >clean_out
      cat "$T/calls.$1" 2>/dev/null
    }
    calls_of() {  # INPUT ALIGNMENT
      [ $mode != replay ] || { replayed_calls "$1"; return; }
      timeout "$hang" strace -f -qq -o trace --seccomp-bpf -e trace="$CALLS" "$prog" "$1" "$2" >clean_out 2>/dev/null
      ended_by_hang $? "$1:clean"
      calls_in trace "$1"
    }
    # The same for every call but the reads and the writes, which a large
    # input makes by the hundred thousand (a guest under qemu-system takes
    # minutes to be stopped at each): the writes are traced only as far as
    # the first that comes after all the other calls, where the run is
    # ended by failing it (the M-th write, M doubling from 4 until that run
    # makes the calls of the clean one); the bytes before each call are
    # those writes'.
    calls_but_reads_and_writes_of() {  # INPUT ALIGNMENT
      local kinds m=4
      [ $mode != replay ] || { replayed_calls "$1"; return; }
      kinds=$(tr , '\n' <<<"$CALLS" | grep -vx 'read\|write' | paste -sd, -)
      timeout "$hang" strace -f -qq -o trace --seccomp-bpf -e trace="$kinds" "$prog" "$1" "$2" >clean_out 2>/dev/null
      ended_by_hang $? "$1:clean"
      calls_in trace "$1" | cut -d' ' -f1-3 >calls_clean
      while :; do
        timeout "$hang" strace -f -qq -o trace --seccomp-bpf -e trace="$kinds,write" \
          -e inject=write:error=EIO:when=$m "$prog" "$1" "$2" >/dev/null 2>&1
        ended_by_hang $? "$1:cut_at_write_$m"
        calls_in trace "$1" | grep -v '^write ' >calls_cut
        cut -d' ' -f1-3 calls_cut | cmp -s - calls_clean && break
        [ "$(grep -c . calls_cut)" -lt "$(grep -c . calls_clean)" ] || {
          fail=$((fail + 1))
          echo "FAIL $group: the run cut at write $m made other calls than the clean one" >&2
          break
        }
        m=$((m * 2))
      done
      cat calls_cut
    }
    # Runs the program with the injections given, then a mark, so that the
    # comparison keeps a trailing line feed.
    faulted() {  # SYSCALLS INJECTION... -- INPUT ALIGNMENT
      local traced=$1 inj=()
      [ $mode != replay ] || { replay_run; return; }
      shift
      while [ "$1" != -- ]; do inj+=(-e "inject=$1"); shift; done
      # strace's own notes are not the program's: mips64el's strace says it
      # failed to tamper with a call it did fail (the run shows it).
      timeout "$hang" strace -qq -o /dev/null -f --seccomp-bpf -e trace="$traced" \
        "${inj[@]}" "$prog" "$2" "$3" 2>faulted_err
      local rc=$?
      grep -v '^strace: ' faulted_err >&2
      printf x
      return $rc
    }
    # fault INPUT ALIGNMENT ERRNO [stderr] < one line of calls_of: the call
    # failed with ERRNO; with "stderr" the message's own write fails too.
    fault() {
      local input=$1 align=$2 err=$3 also=${4:-} name k role bytes writes
      read -r name k role bytes writes
      local rc=1 msg traced=$name inj=("$name:error=$err:when=$k")
      case $role in
        open_input) msg=$E_FOPEN ;;
        open_zero | mmap | mmap2) msg=$E_MALLOC ;;
        read) msg=$E_UNFULL ;;
        write_out) msg=$E_WRITE ;;
        *) rc=0 msg= bytes=$(stat -c %s clean_out) ;;
      esac
      if [ -n "$also" ]; then
        # The message is the next write; a failed write to standard output
        # is itself one, so both fail in one range.
        local next=$((writes + 1))
        if [ "$name" = write ]; then
          inj=("write:error=$err:when=$k..$next")
        else
          traced=$name,write inj+=("write:error=EIO:when=$next")
        fi
        msg=
      fi
      check "$input:$name#$k($role):$err${also:+:$also}" $rc \
        "$(head -c "$bytes" clean_out; printf x)" "$msg" \
        faulted "$traced" "${inj[@]}" -- "$input" "$align"
    }

    # Three records: every call, with every errno that fits it, and each
    # failure that has a message with that message's write failing too.
    calls_of three.txt 8 >calls3
    [ "$(grep -c . calls3)" -gt 20 ] || { fail=$((fail + 1)); echo "FAIL $group: no clean trace"; }
    while read -r line; do
      set -- $line
      for err in ${ERRNOS[$1]}; do fault three.txt 8 "$err" <<<"$line"; done
      case $3 in
        close | munmap | prctl) ;;
        *) fault three.txt 8 "${ERRNOS[$1]%% *}" stderr <<<"$line" ;;
      esac
    done <calls3

    # Enough records that the stack grows through six blocks and gives pages
    # back between takes: the first, a middle and the last call of each
    # kind. strace counts calls up to 65535 only: the kinds with more (read
    # and write, a call a record and three a line) are failed on a run of
    # three blocks instead, and left untraced on the larger one.
    t0=${EPOCHREALTIME-}
    eight_byte_records 200000 >many.txt
    since "$t0" many_input
    # (13000: the first two blocks hold 4095 and 8191 pairs.)
    head -c $((8 * 13000)) many.txt >several.txt
    declare -A covered=() made=()
    for input in many.txt several.txt; do
      t0=${EPOCHREALTIME-}
      if [ $input = many.txt ]; then
        calls_but_reads_and_writes_of $input 8 >calls
      else
        calls_of $input 8 >calls
      fi
      since "$t0" "$input:clean"
      for name in ${CALLS//,/ }; do
        grep "^$name " calls >of_name
        total=$(grep -c . of_name)
        [ "$total" -gt 0 ] && made[$name]=1 || continue
        [ -z "${covered[$name]:-}" ] && [ "$total" -le 65535 ] || continue
        covered[$name]=$input
        # (Each once: a kind made once or twice has fewer.)
        for k in $(printf '%s\n' 1 $(((total + 1) / 2)) "$total" | uniq); do
          fault $input 8 "${ERRNOS[$name]%% *}" <<<"$(sed -n "${k}p" of_name)"
        done
      done
    done
    for name in "${!made[@]}"; do
      [ -n "${covered[$name]:-}" ] || { fail=$((fail + 1)); echo "FAIL $group: no run fails $name"; }
    done
    [ ${#made[@]} -ge 6 ] || { fail=$((fail + 1)); echo "FAIL $group: only ${!made[*]} traced"; }
  fi
  ;;
trace)
  # What reaches the kernel, from a traced run: strace here and in a
  # kernel's guest, the emulator's own log under qemu-user (the same calls
  # as the guest made them; tests/qemu_devzero.cpp only lets qemu map the
  # zero device as a kernel does, and hides no call or result). Every
  # mapping is what malloc asks for (no address, read and write, private,
  # of the zero device just opened, offset 0; the record, blocks of whole
  # pages, the two columns), every give-back and the RELRO seal succeed at
  # the kernel's page, and the record buffer and every block come back
  # whole. The page is the kernel's figure, never the program's.
  traced=openat,mmap,munmap,mprotect tracer=() page=
  no_tracer="strace is not installed (Debian's strace)"
  if [ $mode != host ]; then
    # The runner traces with ptrace (tests/guest_runner.cpp), in strace's
    # notation, and says the kernel's page; a name its machine has no call
    # for is never made.
    traced+=,mmap2 tracer=(guest_runner) page=${reported_page-}
    ! planning || plan_line traced "$traced"
    # A kernel without seccomp's filter (alpha's, m68k's, sparc64's) gives
    # the runner no stops at the traced calls alone.
    if [ $mode = replay ] && reported_run all && [ "$R_kind" = skip ]; then
      tracer=() no_tracer=$R_reason
    fi
  elif emulated; then
    # The emulator's AT_PAGESZ, as its C library's loader sees it. An ABI
    # with no C library of its own asks its family's emulator of the same
    # page (E2E_PAGE_EMULATOR: qemu-sparc64 for qemu-sparc32plus, one
    # target of qemu's) with the family's loader.
    page_emu=("${emu[@]}")
    [ -z "${E2E_PAGE_EMULATOR-}" ] || page_emu=($E2E_PAGE_EMULATOR)
    for ld in "${E2E_SYSROOT:-/nonexistent}"/lib*/ld*.so*; do
      [ -f "$ld" ] || continue
      page=$(timeout "$limit" "${page_emu[@]}" -E LD_SHOW_AUXV=1 -L "$E2E_SYSROOT" \
        "$ld" --version 2>/dev/null | awk '$1 == "AT_PAGESZ:" { print $2; exit }')
      break
    done
    tracer=("${emu[@]}" -d strace) trace_to=-D
  elif command -v strace >/dev/null; then
    page=$(awk '$1 == "KernelPageSize:" { print $2 * 1024; exit }' /proc/self/smaps)
    # mmap2 is the mapping call of 32-bit machines; the strace of a machine
    # without them (mips64el's n64) knows no such name.
    strace -qq -o /dev/null -e trace=mmap2 true 2>/dev/null && traced+=,mmap2
    tracer=(strace -f --seccomp-bpf -qq -e trace="$traced") trace_to=-o
    # A strace of one ABI alone sees none of another's calls (mips64el's,
    # n64, of an n32 program): the program's open of a missing file shows
    # whether this one does.
    strace -qq -o strace_probe -e trace=openat "$prog" missing.txt 8 >/dev/null 2>&1
    grep -q '^openat(' strace_probe ||
      tracer=() no_tracer="strace sees none of this program's calls (its ABI is not strace's)"
    rm -f strace_probe
  fi
  # s390x passes mmap one argument, the address of a block of six, which
  # qemu-s390x prints as it is: the arguments can't be read there.
  arguments=1
  if emulated && [ "$machine" = 22 ]; then
    arguments=0
    skip mmap_arguments "qemu-s390x prints the address of mmap's argument block, not the arguments"
  fi
  # A program that keeps PT_GNU_RELRO has it sealed with one mprotect (each
  # such link leaves the relocator something to apply).
  big=$(($(od -An -j5 -N1 -tu1 "$prog") == 2))
  field() {  # OFFSET SIZE: an unsigned field of the program's ELF file
    local -a b
    read -ra b <<<"$(od -An -v -j"$1" -N"$2" -tu1 "$prog")"
    local v=0 i
    for ((i = 0; i < $2; i++)); do
      v=$((v * 256 + b[big ? i : $2 - 1 - i]))
    done
    echo $v
  }
  if [ "$word_bits" = 64 ]; then
    phoff=$(field 32 8) phentsize=$(field 54 2) phnum=$(field 56 2)
  else
    phoff=$(field 28 4) phentsize=$(field 42 2) phnum=$(field 44 2)
  fi
  relro=0
  for ((i = 0; i < phnum; i++)); do
    [ "$(field $((phoff + i * phentsize)) 4)" = $((0x6474e552)) ] && relro=1
  done
  # One line per call: its name, its arguments with no spaces, its result's
  # first word (-1 on failure, in either tracer's notation).
  calls() {
    awk '{ sub(/^[0-9]+ +/, "") }  # the process id
      match($0, /^(openat|mmap2?|munmap|mprotect)\(/) {
      name = substr($0, 1, RLENGTH - 1)
      if (split(substr($0, RLENGTH + 1), part, /\) += /) != 2) next
      gsub(/, /, ",", part[1])
      split(part[2], result, " ")
      print name "\t" part[1] "\t" result[1]
    }' "$1"
  }
  # verify NAME RECORDS ALIGNMENT < calls: the failures, one a line; the
  # last line counts the give-backs that lie inside a mapping.
  verify() {
    awk -F '\t' -v run="$1" -v n="$2" -v align="$3" -v page="${page:-0}" \
      -v relro=$relro -v arguments=$arguments '
      function num(s,   v, i) {  # decimal, or hexadecimal after 0x
        if (s !~ /^0x/) return s + 0
        s = tolower(substr(s, 3))
        for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
        return v
      }
      function pages(bytes) { return page ? int((bytes + page - 1) / page) * page : bytes }
      function bad(what) { print "FAIL trace/" run ": " what ": " $1 "(" $2 ") = " $3 }
      { split($2, a, ",") }
      $1 == "openat" { if (a[2] == "\"/dev/zero\"") zero = $3; next }
      $1 ~ /^mmap/ {
        ++m
        if ($3 !~ /^0x/) bad("failed")
        start[m] = num($3)
        if (!arguments) next
        if (a[1] != "NULL") bad("an address asked for")
        if (a[3] != "PROT_READ|PROT_WRITE") bad("protection")
        if (a[4] != "MAP_PRIVATE") bad("flags")
        if (a[5] != zero) bad("not the zero device just opened (" zero ")")
        if (a[6] != "0") bad("offset")
        length_of[m] = num(a[2])
        next
      }
      $1 == "munmap" {
        ++u
        if ($3 != "0") bad("failed")
        if (page && num(a[1]) % page) bad("not at a page of " page)
        at[u] = num(a[1])
        size[u] = num(a[2])
        next
      }
      $1 == "mprotect" {
        ++p
        if ($3 != "0") bad("failed")
        if (a[3] != "PROT_READ") bad("protection")
        if (page && num(a[1]) % page) bad("not at a page of " page)
      }
      END {
        $0 = ""
        if (p != relro) print "FAIL trace/" run ": " p + 0 " mprotect calls, want " relro
        if (arguments) {
          # The record buffer first, the blocks of pairs, the two columns.
          if (m < 4) print "FAIL trace/" run ": " m + 0 " mappings"
          if (length_of[1] != align) print "FAIL trace/" run ": the record buffer is " length_of[1] " bytes, want " align
          for (i = m - 1; i <= m; i++)
            if (length_of[i] != 8 * n) print "FAIL trace/" run ": a column is " length_of[i] " bytes, want " 8 * n
          for (i = 2; i <= m - 2; i++) {
            if (page && length_of[i] % page) print "FAIL trace/" run ": a block of " length_of[i] " bytes, not pages of " page
            held += length_of[i] / 16 - 1  # a header each
          }
          if (held < n) print "FAIL trace/" run ": the blocks hold " held " pairs, want " n
          for (j = 1; j <= u; j++) {
            for (i = 1; i <= m; i++)
              if (at[j] >= start[i] && at[j] < start[i] + length_of[i]) break
            if (i > m) { print "FAIL trace/" run ": munmap at " at[j] " outside every mapping"; continue }
            back[i] += pages(size[j])
            inside += at[j] > start[i]
          }
          for (i = 1; i <= m; i++) {
            want = i < m - 1 ? pages(length_of[i]) : 0
            if (back[i] != want) print "FAIL trace/" run ": mapping " i " of " length_of[i] " bytes: " back[i] + 0 " given back, want " want
          }
        }
        print inside + 0
      }'
  }
  # trace NAME RECORDS ALIGNMENT WANT_STATUS: the last traced run (its log
  # in raw, its status in rc_run) checked; true if it passed.
  trace() {
    local name=$1 records=$2 align=$3 want=$4
    calls raw >calls
    [ "$rc_run" = "$want" ] || echo "FAIL trace/$name: status $rc_run, want $want"
    verify "$name" "$records" "$align" <calls >verdict
    sed '$d' verdict
    inside=$(tail -n 1 verdict)
    [ "$rc_run" = "$want" ] && [ "$(wc -l <verdict)" = 1 ]
  }
  if [ ${#tracer[@]} = 0 ]; then
    skip all "$no_tracer"
  else
    [ -n "$page" ] ||
      skip page_multiples "no C-library program of this machine runs under the emulator to tell its page size"
    # Three records: one block, the part of it past the page that holds the
    # pairs given back by the first take.
    rm -f raw
    case_name=three run --trace=raw three.txt 8 >/dev/null 2>&1
    rc_run=$?
    ended_by_hang $rc_run three
    if planning; then
      :
    elif trace three 3 8 0; then
      pass=$((pass + 1))
    else
      fail=$((fail + 1))
    fi
    # 199900 records: six blocks (64 KiB doubling to 2 MiB), the top one
    # over two takes of at most 1 MiB, so that a take gives back the pages
    # the one before it handed out; both of its give-backs start in an odd
    # 4 KiB page, which a kernel of larger pages refuses. The listing is not
    # what is checked here: the reader leaves after the announcement, and
    # the run ends by SIGPIPE at its first line, every give-back made.
    eight_byte_records 199900 >many.txt
    rm -f raw
    case_name=many run --long --trace=raw --stdout=line many.txt 8 2>/dev/null
    rc_run=$?
    if planning; then
      :
    elif trace many 199900 8 141 && { [ "$arguments" = 0 ] || [ "$inside" -ge 2 ]; }; then
      pass=$((pass + 1))
    else
      fail=$((fail + 1))
      [ "$arguments" = 0 ] || [ "$inside" -ge 2 ] ||
        echo "FAIL trace/many: $inside give-backs inside a mapping, want 2 or more (none between takes)"
    fi
    drop many.txt
    rm -f raw calls verdict
  fi
  ;;
agree)
  # One input set, one expected transcript for every architecture: each
  # case's status, standard output and standard error, byte for byte.
  # AGREE_WRITE=1 writes the transcript instead of comparing it.
  expected=$here/agree.expected
  # Deterministic records of ALIGN bytes from a seed: first field of 1 to
  # 10 bytes, 1 to 5 spaces, second field of 1 to 8 bytes, the line feed,
  # filler; '@' becomes NUL and '~' a carriage return afterwards.
  records() {  # SEED COUNT ALIGN
    awk -v seed="$1" -v n="$2" -v align="$3" 'BEGIN {
      x = seed
      digits = "0123456789012345678901234567890123456789ab@~-x"
      for (i = 0; i < n; i++) {
        rec = ""
        x = (x * 1103515245 + 12345) % 2147483648; a = 1 + x % 10
        x = (x * 1103515245 + 12345) % 2147483648; sp = 1 + x % 5
        x = (x * 1103515245 + 12345) % 2147483648; b = 1 + x % 8
        if (a + sp + b + 1 > align) { a = 1; sp = 1; b = align - 3 }
        for (j = 0; j < a; j++) {
          x = (x * 1103515245 + 12345) % 2147483648
          rec = rec substr(digits, 1 + x % length(digits), 1)
        }
        if (substr(rec, 1, 1) == "@") rec = "7" substr(rec, 2)
        for (j = 0; j < sp; j++) rec = rec " "
        for (j = 0; j < b; j++) {
          x = (x * 1103515245 + 12345) % 2147483648
          rec = rec substr(digits, 1 + x % length(digits), 1)
        }
        rec = rec "\n"
        while (length(rec) < align) {
          x = (x * 1103515245 + 12345) % 2147483648
          rec = rec substr("9 \n@", 1 + x % 5, 1)
        }
        printf "%s", rec
      }
    }' | tr '@~' '\000\r'
  }
  # NAME ALIGN: a file written from standard input.
  put() { cat >"$1"; }
  records 1 500 24 | put mixed24
  records 2 500 9 | put mixed9
  records 3 300 16 | put mixed16
  records 4 200 17 | put mixed17
  records 5 100 64 | put mixed64
  printf '17   42\n05   99\n80   16\n' | put three
  printf ' 5 6\n3 4\r\n' | put space0_cr
  printf '1\0002 3\n' | put nul_first
  printf '12 3\0004\n' | put nul_second
  printf '%s\n' '18446744073709551615 7' '18446744073709551616 7' \
    '36893488147419103232 1' '99999999999999999999 9' | put wrap
  printf '123456789012 1\n' | put long_first
  printf '1 123456789012\n' | put long_second
  printf '12345678\n' | put no_space
  printf '1       \n' | put only_spaces
  printf '1 2345678' | put no_line_feed
  printf '17   42\n05   99\n8' | put unaligned
  : | put empty
  {
    for c in "mixed24 24" "mixed9 9" "mixed16 16" "mixed17 17" "mixed64 64" \
             "three 8" "three 16" "three 0" "three 1x" "space0_cr 5" \
             "nul_first 6" "nul_second 7" "wrap 23" "long_first 15" \
             "long_second 15" "no_space 9" "only_spaces 9" \
             "no_line_feed 9" "unaligned 8" "empty 8"; do
      set -- $c
      case_name=$1_$2 run --whole "$1" "$2" >out 2>err </dev/null
      rc=$?
      ended_by_hang $rc "$1_$2"
      printf '== %s %s: status %s\n' "$1" "$2" $rc
      cat out
      printf -- '-- stderr\n'
      cat err
    done
    # Records split across reads: the same listing as from the file.
    printf '== pieces of mixed24 24\n'
    case_name=pieces run --whole --pieces=mixed24:100,2000 --stderr=stdout /dev/stdin 24
    printf 'status %s\n' $?
  } >transcript
  if planning; then
    :
  elif [ "${AGREE_WRITE:-}" = 1 ]; then
    cp transcript "$expected"
    pass=$((pass + 1))
  elif cmp -s transcript "$expected"; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL $group: the transcript differs from agree.expected"
    diff -a transcript "$expected" | head -20
  fi
  ;;
*)
  echo "unknown group $group"
  exit 2
  ;;
esac

if [ -e "$T/not_found" ]; then
  fail=$((fail + 1))
  echo "FAIL $group: a command was not found"
fi
# A plan's counts mean nothing: the runs are still to be made.
if planning; then
  [ ! -e "$T/not_found" ] || exit 1
  rm -f out err want_out want_err
  exit 0
fi
echo "$pass passed, $fail failed, $skipped skipped"
[ "$fail" = 0 ] || exit 1
# A group that checked nothing here is skipped, never passed (ctest's
# SKIP_RETURN_CODE).
[ "$pass" = 0 ] && [ "$skipped" -gt 0 ] && exit 77
exit 0
