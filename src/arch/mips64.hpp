// MIPS64 Linux, n64 and n32 ABIs (mips64el, mips64; mipsn32el, mipsn32):
// the call numbers (n64: 5000 + n; n32: 6000 + n, from a table of its own),
// the six-argument system call and the entry stub; the rest of the system
// call is mips_syscall.hpp's. A fifth and sixth argument go in a4 and a5
// ($8 and $9). n32 has the same 64-bit registers with 32-bit pointers and
// `long`: the stub loads GOT slots and adds addresses 32 bits wide.
#pragma once

#include "mips_syscall.hpp"

namespace prog::arch {

#if _MIPS_SIM == _ABI64
inline constexpr long NR_read = 5000;
inline constexpr long NR_write = 5001;
inline constexpr long NR_close = 5003;
inline constexpr long NR_mmap = 5009;
inline constexpr long NR_munmap = 5011;
inline constexpr long NR_mprotect = 5010;
inline constexpr long NR_prctl = 5153;
inline constexpr long NR_exit_group = 5205;
inline constexpr long NR_openat = 5247;
// R_MIPS_REL32 with R_MIPS_64, in REL entries
inline constexpr relocs RELOCS{
    .relative = {3 | 18 << 8}, .mips_local_got = true, .mips64_info = true};
#else
inline constexpr long NR_read = 6000;
inline constexpr long NR_write = 6001;
inline constexpr long NR_close = 6003;
inline constexpr long NR_mmap = 6009;  // the offset in bytes
inline constexpr long NR_munmap = 6011;
inline constexpr long NR_mprotect = 6010;
inline constexpr long NR_prctl = 6153;
inline constexpr long NR_exit_group = 6205;
inline constexpr long NR_openat = 6251;  // not n64's 247 + 6000
// R_MIPS_REL32, in REL entries of ELF32's r_info
inline constexpr relocs RELOCS{.relative = {3}, .mips_local_got = true};
#endif
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
// n64's every open is large; n32's off_t is the C library's choice, and it
// asks for large files as o32 does: the flag, which a 64-bit kernel would
// add itself, named all the same.
#if _MIPS_SIM == _ABI64
inline constexpr long OPEN_LARGEFILE = 0;
#else
inline constexpr long OPEN_LARGEFILE = 020000;  // MIPS's value, not x86's
#endif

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

// The instructions on addresses, as wide as a pointer: n64's doublewords,
// n32's words (a 32-bit result kept sign-extended, as n32 holds it).
#if _MIPS_SIM == _ABI64
#define PROG_MIPS_PTR_L "ld"
#define PROG_MIPS_PTR_ADDU "daddu"
#define PROG_MIPS_PTR_ADDIU "daddiu"
#define PROG_MIPS_PTR_SUBU "dsubu"
#else
#define PROG_MIPS_PTR_L "lw"
#define PROG_MIPS_PTR_ADDU "addu"
#define PROG_MIPS_PTR_ADDIU "addiu"
#define PROG_MIPS_PTR_SUBU "subu"
#endif

// The kernel leaves sp pointing at argc and loads the program anywhere, but all
// code reaches every address through the GOT, whose slots hold link-time
// addresses until the relocator has run: the stub computes the load bias from
// one of them and calls the relocator at its run-time address, through t9
// ($25), from which PIC code computes its gp. A branch's delay slot runs before
// its target.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                               \
  asm(".text\n"                                                                                               \
      ".global _start, __start\n"                              /* __start: MIPS ld's entry */                 \
      ".type _start, @function\n"                                                                             \
      "_start:\n"                                                                                             \
      "__start:\n"                                                                                            \
      "  .set push\n"                                          /* the assembler's options saved, */           \
      "  .set noreorder\n"                                     /* and its own filling of delay slots off */   \
      "  move $4, $sp\n"                                       /* a0, the relocator's 1st argument: argc's */ \
      "  bal 1f\n"                                             /* ra: the run-time address of 1 */            \
      "  nop\n"                                                /* (delay slot) */                             \
      "1:\n"                                                                                                  \
      "  lui $28, %hi(%neg(%gp_rel(1b)))\n"                    /* gp - 1, a link-time distance, */            \
      "  " PROG_MIPS_PTR_ADDIU " $28, $28, %lo(%neg(%gp_rel(1b)))\n" /* high half and low, */                 \
      "  " PROG_MIPS_PTR_ADDU " $28, $28, $31\n"               /* plus 1's run-time address: gp */            \
      "  " PROG_MIPS_PTR_L " $8, %got_page(1b)($28)\n"         /* 1's page, link-time, from the GOT, */       \
      "  " PROG_MIPS_PTR_ADDIU " $8, $8, %got_ofst(1b)\n"      /* plus its offset: 1's link-time address */   \
      "  " PROG_MIPS_PTR_SUBU " $5, $31, $8\n"                 /* a1, the 2nd argument: the load bias */      \
      "  " PROG_MIPS_PTR_L " $25, %call16(prog_relocate)($28)\n" /* t9: the relocator's link-time address, */ \
      "  " PROG_MIPS_PTR_ADDU " $25, $25, $5\n"                /* plus the bias: its run-time one */          \
      "  " PROG_MIPS_PTR_ADDIU " $8, $0, -16\n"                /* the mask, */                                \
      "  and $sp, $sp, $8\n"                                   /* sp aligned down to 16 bytes */              \
      "  move $30, $0\n"                                       /* no frame pointer: backtraces end here */    \
      "  jalr $25\n"                                           /* argc's address back in v0; gp kept */       \
      "  nop\n"                                                /* (delay slot) */                             \
      "  move $4, $2\n"                                        /* the driver's one argument */                \
      "  " PROG_MIPS_PTR_L " $25, %call16(" driver ")($28)\n"  /* t9: the driver, from the relocated GOT */   \
      "  jalr $25\n"                                           /* never returns */                            \
      "  nop\n"                                                /* (delay slot) */                             \
      "  break\n"                                              /* a trap if it ever returned */               \
      "  .set pop\n"                                           /* the assembler's options back */             \
      ".size _start, . - _start\n")
// clang-format on
