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
  // clang-format off
  asm volatile(
      "addiu $sp, $sp, -32\n"  // the frame
      "sw %[e], 16($sp)\n"     // the fifth argument
      "sw %[f], 20($sp)\n"     // the sixth
      "syscall\n"              // into the kernel
      "addiu $sp, $sp, 32"     // the frame gone
      : "+r"(v0), "+r"(a3)
      : "r"(a0), "r"(a1), "r"(a2), [e] "r"(e), [f] "r"(f)
      : PROG_MIPS_CLOBBERS);
  // clang-format on
  return a3 ? -v0 : v0;
}

#undef PROG_MIPS_CLOBBERS
#undef PROG_MIPS_HI_LO
#undef PROG_MIPS_O32_TEMPS

}  // namespace prog::arch

// The kernel leaves sp pointing at argc and loads the program anywhere, but all
// code reaches every address through the GOT, whose slots hold link-time
// addresses until the relocator has run: the stub computes the load bias from
// one of them and calls the relocator at its run-time address, through t9
// ($25), from which PIC code computes its gp. A branch's delay slot runs before
// its target.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                 \
  asm(".text\n"                                                                                 \
      ".global _start, __start\n"               /* __start: MIPS ld's entry */                  \
      ".type _start, @function\n"                                                               \
      "_start:\n"                                                                               \
      "__start:\n"                                                                              \
      "  .set push\n"                           /* the assembler's options saved, */            \
      "  .set noreorder\n"                      /* and its own filling of delay slots off */    \
      "  move $4, $sp\n"                        /* a0, the relocator's 1st argument: argc's */  \
      "  bal 1f\n"                              /* ra: the run-time address of 1 */             \
      "  nop\n"                                 /* (delay slot) */                              \
      "1:\n"                                                                                    \
      "  lui $28, %hi(_gp_disp)\n"              /* gp's link-time distance from this lui, */    \
      "  addiu $28, $28, %lo(_gp_disp)\n"       /* high half and low, */                        \
      "  addu $28, $28, $31\n"                  /* plus the lui's run-time address: gp */       \
      "  lw $8, %got(1b)($28)\n"                /* 1's page, link-time, from the GOT, */        \
      "  addiu $8, $8, %lo(1b)\n"               /* plus its offset: 1's link-time address */    \
      "  subu $5, $31, $8\n"                    /* a1, the 2nd argument: the load bias */       \
      "  lw $25, %call16(prog_relocate)($28)\n" /* t9: the relocator's link-time address, */    \
      "  addu $25, $25, $5\n"                   /* plus the bias: its run-time one */           \
      "  addiu $8, $0, -16\n"                   /* the mask, */                                 \
      "  and $sp, $sp, $8\n"                    /* sp aligned down to 16 bytes */               \
      "  addiu $sp, $sp, -16\n"                 /* where o32 lets a callee store a0 to a3 */    \
      "  move $30, $0\n"                        /* no frame pointer: backtraces end here */     \
      "  move $16, $28\n"                       /* gp kept in s0: o32's callee may change it */ \
      "  jalr $25\n"                            /* argc's address back in v0 */                 \
      "  nop\n"                                 /* (delay slot) */                              \
      "  move $28, $16\n"                       /* gp back */                                   \
      "  move $4, $2\n"                         /* the driver's one argument */                 \
      "  lw $25, %call16(" driver ")($28)\n"    /* t9: the driver, from the relocated GOT */    \
      "  jalr $25\n"                            /* never returns */                             \
      "  nop\n"                                 /* (delay slot) */                              \
      "  break\n"                               /* a trap if it ever returned */                \
      "  .set pop\n"                            /* the assembler's options back */              \
      ".size _start, . - _start\n")
// clang-format on
