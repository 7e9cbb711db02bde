// MIPS64 Linux, n64 ABI (mips64el): the system-call instruction, the call
// numbers, the entry stub. Number in v0 ($2, 5000 + n), arguments in $4 to
// $9, result in v0; `syscall`. On failure the kernel sets a3 ($7) and leaves
// the positive errno in v0: the layer negates it, so that callers see -errno
// as everywhere else. The call clobbers $1, $3, $10 to $15, $24, $25, hi and
// lo.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 5000;
inline constexpr long NR_write = 5001;
inline constexpr long NR_close = 5003;
inline constexpr long NR_mmap = 5009;
inline constexpr long NR_munmap = 5011;
inline constexpr long NR_prctl = 5153;
inline constexpr long NR_exit_group = 5205;
inline constexpr long NR_openat = 5247;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // every open is large on n64

#define PROG_MIPS64_CLOBBERS                                                \
  "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "$25", "hi", \
      "lo", "memory"

inline long syscall_impl(long n, long a) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a3 asm("$7");
  asm volatile("syscall" : "+r"(v0), "=r"(a3) : "r"(a0) : PROG_MIPS64_CLOBBERS);
  return a3 ? -v0 : v0;
}

inline long syscall_impl(long n, long a, long b) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a3 asm("$7");
  asm volatile("syscall"
               : "+r"(v0), "=r"(a3)
               : "r"(a0), "r"(a1)
               : PROG_MIPS64_CLOBBERS);
  return a3 ? -v0 : v0;
}

inline long syscall_impl(long n, long a, long b, long c) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a2 asm("$6") = c;
  register long a3 asm("$7");
  asm volatile("syscall"
               : "+r"(v0), "=r"(a3)
               : "r"(a0), "r"(a1), "r"(a2)
               : PROG_MIPS64_CLOBBERS);
  return a3 ? -v0 : v0;
}

inline long syscall_impl(long n, long a, long b, long c, long d) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a2 asm("$6") = c;
  register long a3 asm("$7") = d;
  asm volatile("syscall"
               : "+r"(v0), "+r"(a3)
               : "r"(a0), "r"(a1), "r"(a2)
               : PROG_MIPS64_CLOBBERS);
  return a3 ? -v0 : v0;
}

inline long syscall_impl(long n, long a, long b, long c, long d, long e,
                         long f) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a2 asm("$6") = c;
  register long a3 asm("$7") = d;
  register long a4 asm("$8") = e;
  register long a5 asm("$9") = f;
  asm volatile("syscall"
               : "+r"(v0), "+r"(a3)
               : "r"(a0), "r"(a1), "r"(a2), "r"(a4), "r"(a5)
               : PROG_MIPS64_CLOBBERS);
  return a3 ? -v0 : v0;
}

#undef PROG_MIPS64_CLOBBERS

}  // namespace prog::arch

// The kernel leaves sp pointing at argc and loads the program anywhere, but
// the GOT, through which all code reaches every address, holds link-time
// addresses and nothing else relocates it. So, before any code reads the GOT:
//   1. bal gives the run-time address of label 1; gp follows from it by a
//      link-time constant (gp - 1b).
//   2. The GOT, not yet fixed, gives label 1's link-time address: the
//      difference is the load bias.
//   3. _DYNAMIC (hidden, so a local GOT entry) plus the bias is the dynamic
//      section; it gives the GOT's link-time address (DT_PLTGOT) and the
//      count of local entries (DT_MIPS_LOCAL_GOTNO).
//   4. Every local entry gets the bias, but GOT[0] (the lazy resolver's
//      slot) and GOT[1] when its top bit is set (the module pointer's slot):
//      neither holds an address. There are no global entries: the build
//      checks it (cmake/check_static.sh).
//   5. The driver gets the initial sp in a0, sp aligned to 16 bytes (n64
//      needs no argument area), and is called through t9 ($25) as PIC code
//      expects, to compute its own gp from it.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start, __start\n"          /* __start: MIPS ld's entry */   \
      ".type _start, @function\n"                                            \
      ".hidden _DYNAMIC\n"                                                   \
      "_start:\n"                                                            \
      "__start:\n"                                                           \
      "  .set push\n"                                                        \
      "  .set noreorder\n"                                                   \
      "  move $4, $sp\n"                                                     \
      "  bal 1f\n"                                                           \
      "  nop\n"                                                              \
      "1:\n"                                                                 \
      "  lui $28, %hi(%neg(%gp_rel(1b)))\n"                                  \
      "  daddiu $28, $28, %lo(%neg(%gp_rel(1b)))\n"                          \
      "  daddu $28, $28, $31\n"                                              \
      "  ld $8, %got_page(1b)($28)\n"                                        \
      "  daddiu $8, $8, %got_ofst(1b)\n"                                     \
      "  dsubu $9, $31, $8\n"              /* $9: the load bias */           \
      "  ld $10, %got_disp(_DYNAMIC)($28)\n"                                 \
      "  daddu $10, $10, $9\n"                                               \
      "  move $11, $0\n"                   /* $11: the GOT */                \
      "  move $12, $0\n"                   /* $12: its local entries */      \
      "  li $13, 0x7000000a\n"             /* DT_MIPS_LOCAL_GOTNO */         \
      "2:\n"                                                                 \
      "  ld $14, 0($10)\n"                                                   \
      "  beqz $14, 4f\n"                   /* DT_NULL ends the section */    \
      "  ld $15, 8($10)\n"                                                   \
      "  daddiu $10, $10, 16\n"                                              \
      "  li $24, 3\n"                      /* DT_PLTGOT */                   \
      "  bne $14, $24, 3f\n"                                                 \
      "  nop\n"                                                              \
      "  daddu $11, $15, $9\n"                                               \
      "3:\n"                                                                 \
      "  bne $14, $13, 2b\n"                                                 \
      "  nop\n"                                                              \
      "  b 2b\n"                                                             \
      "  move $12, $15\n"                                                    \
      "4:\n"                                                                 \
      "  ld $15, 8($11)\n"                 /* GOT[1]: the module pointer? */ \
      "  bltz $15, 5f\n"                                                     \
      "  daddiu $14, $11, 16\n"                                              \
      "  daddiu $14, $11, 8\n"                                               \
      "5:\n"                                                                 \
      "  dsll $12, $12, 3\n"                                                 \
      "  daddu $12, $12, $11\n"            /* past the local entries */      \
      "6:\n"                                                                 \
      "  sltu $24, $14, $12\n"                                               \
      "  beqz $24, 7f\n"                                                     \
      "  nop\n"                                                              \
      "  ld $15, 0($14)\n"                                                   \
      "  daddu $15, $15, $9\n"                                               \
      "  sd $15, 0($14)\n"                                                   \
      "  b 6b\n"                                                             \
      "  daddiu $14, $14, 8\n"                                               \
      "7:\n"                                                                 \
      "  ld $25, %call16(" driver ")($28)\n"                                 \
      "  daddiu $8, $0, -16\n"                                               \
      "  and $sp, $sp, $8\n"                                                 \
      "  move $30, $0\n"                                                     \
      "  jalr $25\n"                                                         \
      "  nop\n"                                                              \
      "  break\n"                                                            \
      "  .set pop\n"                                                         \
      ".size _start, . - _start\n")
// clang-format on
