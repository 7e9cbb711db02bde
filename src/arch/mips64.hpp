// MIPS64 Linux, n64 ABI (mips64el and big-endian mips64): the call numbers
// (5000 + n), the six-argument system call and the entry stub; the rest of
// the system call is mips_syscall.hpp's. A fifth and sixth argument go in
// a4 and a5 ($8 and $9).
#pragma once

#include "mips_syscall.hpp"

namespace prog::arch {

inline constexpr long NR_read = 5000;
inline constexpr long NR_write = 5001;
inline constexpr long NR_close = 5003;
inline constexpr long NR_mmap = 5009;
inline constexpr long NR_munmap = 5011;
inline constexpr long NR_mprotect = 5010;
inline constexpr long NR_prctl = 5153;
inline constexpr long NR_exit_group = 5205;
inline constexpr long NR_openat = 5247;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // every open is large on n64
// R_MIPS_REL32 with R_MIPS_64, in REL entries
inline constexpr relocs RELOCS{
    .relative = {3 | 18 << 8}, .mips_local_got = true, .mips64_info = true};

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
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
               : PROG_MIPS_CLOBBERS);
  return a3 ? -v0 : v0;
}

#undef PROG_MIPS_CLOBBERS
#undef PROG_MIPS_HI_LO
#undef PROG_MIPS_O32_TEMPS

}  // namespace prog::arch

// The kernel leaves sp pointing at argc and loads the program anywhere, but
// the GOT, through which all code reaches every address, holds link-time
// addresses until the relocator has run. So, before any code reads the GOT:
//   1. bal gives the run-time address of label 1; gp follows from it by a
//      link-time constant (gp - 1b).
//   2. The GOT, not yet relocated, gives label 1's link-time address: the
//      difference is the load bias.
//   3. The relocator's own GOT entry, plus the bias, is its address: it is
//      called through t9 ($25), as PIC code expects, to compute its own gp,
//      with the initial sp in a0 and the bias in a1; it reads no GOT entry.
//   4. Its result, the initial sp, goes to the driver in a0, called through
//      t9 from the relocated GOT (n64's gp is the callee's to keep). sp is
//      aligned to 16 bytes; n64 needs no argument area.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start, __start\n"          /* __start: MIPS ld's entry */   \
      ".type _start, @function\n"                                            \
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
      "  dsubu $5, $31, $8\n"              /* a1: the load bias */           \
      "  ld $25, %call16(prog_relocate)($28)\n"                              \
      "  daddu $25, $25, $5\n"                                               \
      "  daddiu $8, $0, -16\n"                                               \
      "  and $sp, $sp, $8\n"                                                 \
      "  move $30, $0\n"                                                     \
      "  jalr $25\n"                                                         \
      "  nop\n"                                                              \
      "  move $4, $2\n"                                                      \
      "  ld $25, %call16(" driver ")($28)\n"                                 \
      "  jalr $25\n"                                                         \
      "  nop\n"                                                              \
      "  break\n"                                                            \
      "  .set pop\n"                                                         \
      ".size _start, . - _start\n")
// clang-format on
