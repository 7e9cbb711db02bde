// 32-bit MIPS Linux, o32 ABI (mipsel and big-endian mips): the call numbers
// (4000 + n), the six-argument system call and the entry stub; the rest of
// the system call is mips_syscall.hpp's. A fifth and sixth argument go at
// 16($sp) and 20($sp) of the caller's frame.
#pragma once

#include "mips_syscall.hpp"

namespace prog::arch {

inline constexpr long NR_read = 4003;
inline constexpr long NR_write = 4004;
inline constexpr long NR_close = 4006;
inline constexpr long NR_mmap = 4090;  // the offset in bytes
inline constexpr long NR_munmap = 4091;
inline constexpr long NR_mprotect = 4125;
inline constexpr long NR_prctl = 4192;
inline constexpr long NR_exit_group = 4246;
inline constexpr long NR_openat = 4288;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 020000;  // MIPS's value, not x86's
// What the program relocates itself with (reloc.cpp): R_MIPS_REL32, in REL
// entries.
inline constexpr relocs RELOCS{.relative = {3}, .mips_local_got = true};

// The kernel takes the fifth and sixth arguments from 16($sp) and 20($sp):
// a frame of its own around the call holds them, 8-byte aligned as sp must
// stay, and leaves the compiler's frame untouched.
[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a2 asm("$6") = c;
  register long a3 asm("$7") = d;
  asm volatile(
      "addiu $sp, $sp, -32\n"
      "sw %[e], 16($sp)\n"
      "sw %[f], 20($sp)\n"
      "syscall\n"
      "addiu $sp, $sp, 32"
      : "+r"(v0), "+r"(a3)
      : "r"(a0), "r"(a1), "r"(a2), [e] "r"(e), [f] "r"(f)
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
//   1. bal gives the run-time address of label 1, where the lui stands;
//      _gp_disp there is the link-time distance from that lui to gp.
//   2. The GOT, not yet relocated, gives label 1's link-time address (its
//      page, plus %lo): the difference is the load bias.
//   3. The relocator's own GOT entry, plus the bias, is its address: it is
//      called through t9 ($25), as PIC code expects, to compute its own gp,
//      with the initial sp in a0 and the bias in a1; it reads no GOT entry.
//   4. Its result, the initial sp, goes to the driver in a0, called through
//      t9 from the relocated GOT, with the gp kept in s0 (o32's callee may
//      change gp). sp is aligned to 16 bytes, with the 16-byte argument
//      area below the first frame where o32 lets a callee store a0 to a3.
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
      "  lui $28, %hi(_gp_disp)\n"                                           \
      "  addiu $28, $28, %lo(_gp_disp)\n"                                    \
      "  addu $28, $28, $31\n"                                               \
      "  lw $8, %got(1b)($28)\n"                                             \
      "  addiu $8, $8, %lo(1b)\n"                                            \
      "  subu $5, $31, $8\n"               /* a1: the load bias */           \
      "  lw $25, %call16(prog_relocate)($28)\n"                              \
      "  addu $25, $25, $5\n"                                                \
      "  addiu $8, $0, -16\n"                                                \
      "  and $sp, $sp, $8\n"                                                 \
      "  addiu $sp, $sp, -16\n"                                              \
      "  move $30, $0\n"                                                     \
      "  move $16, $28\n"                                                    \
      "  jalr $25\n"                                                         \
      "  nop\n"                                                              \
      "  move $28, $16\n"                                                    \
      "  move $4, $2\n"                                                      \
      "  lw $25, %call16(" driver ")($28)\n"                                 \
      "  jalr $25\n"                                                         \
      "  nop\n"                                                              \
      "  break\n"                                                            \
      "  .set pop\n"                                                         \
      ".size _start, . - _start\n")
// clang-format on
