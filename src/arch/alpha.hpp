// Alpha Linux (64-bit, little-endian): the system-call instruction, the
// call numbers, the entry stub. Number in $0 (v0), arguments in $16 to $21
// (a0 to a5); result in $0; `callsys`. On failure the kernel sets $19 (a3)
// and leaves the positive errno in $0: the layer negates it, so that
// callers see -errno as everywhere else. The call may change the argument
// registers and the temporaries $1 to $8, $22 to $25, $27 and $28, as a
// call to a function may.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_mmap = 71;  // the offset in bytes
inline constexpr long NR_mprotect = 74;
inline constexpr long NR_munmap = 73;
inline constexpr long NR_prctl = 348;
inline constexpr long NR_exit_group = 405;
inline constexpr long NR_openat = 450;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // every open is large
// What the program relocates itself with (reloc.cpp): R_ALPHA_RELATIVE.
inline constexpr relocs RELOCS{.relative = {27}};

#define PROG_ALPHA_CLOBBERS                                                   \
  "$1", "$2", "$3", "$4", "$5", "$6", "$7", "$8", "$22", "$23", "$24", "$25", \
      "$27", "$28", "memory"

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long v0 asm("$0") = n;
  register long a0 asm("$16") = a;
  register long a3 asm("$19");
  asm volatile("callsys"
               : "+r"(v0), "=r"(a3), "+r"(a0)
               :
               : "$17", "$18", "$20", "$21", PROG_ALPHA_CLOBBERS);
  return a3 ? -v0 : v0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long v0 asm("$0") = n;
  register long a0 asm("$16") = a;
  register long a1 asm("$17") = b;
  register long a3 asm("$19");
  asm volatile("callsys"
               : "+r"(v0), "=r"(a3), "+r"(a0), "+r"(a1)
               :
               : "$18", "$20", "$21", PROG_ALPHA_CLOBBERS);
  return a3 ? -v0 : v0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long v0 asm("$0") = n;
  register long a0 asm("$16") = a;
  register long a1 asm("$17") = b;
  register long a2 asm("$18") = c;
  register long a3 asm("$19");
  asm volatile("callsys"
               : "+r"(v0), "=r"(a3), "+r"(a0), "+r"(a1), "+r"(a2)
               :
               : "$20", "$21", PROG_ALPHA_CLOBBERS);
  return a3 ? -v0 : v0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long v0 asm("$0") = n;
  register long a0 asm("$16") = a;
  register long a1 asm("$17") = b;
  register long a2 asm("$18") = c;
  register long a3 asm("$19") = d;
  asm volatile("callsys"
               : "+r"(v0), "+r"(a3), "+r"(a0), "+r"(a1), "+r"(a2)
               :
               : "$20", "$21", PROG_ALPHA_CLOBBERS);
  return a3 ? -v0 : v0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long v0 asm("$0") = n;
  register long a0 asm("$16") = a;
  register long a1 asm("$17") = b;
  register long a2 asm("$18") = c;
  register long a3 asm("$19") = d;
  register long a4 asm("$20") = e;
  register long a5 asm("$21") = f;
  asm volatile("callsys"
               : "+r"(v0), "+r"(a3), "+r"(a0), "+r"(a1), "+r"(a2), "+r"(a4),
                 "+r"(a5)
               :
               : PROG_ALPHA_CLOBBERS);
  return a3 ? -v0 : v0;
}

#undef PROG_ALPHA_CLOBBERS

}  // namespace prog::arch

// The kernel leaves sp ($30) pointing at argc, and nothing has set gp ($29).
// The GOT's slots hold link-time addresses until the relocator is done: what
// the stub reaches, it reaches gp-relatively. A callee computes its own gp from
// $27, so $27 holds the callee at each call. The load bias is where
// __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                     \
  asm(".text\n"                                                                                     \
      ".global _start\n"                                                                            \
      ".type _start, @function\n"                                                                   \
      ".ent _start\n"                               /* for the unwinder, with .frame and .end */    \
      "_start:\n"                                                                                   \
      "  .frame $30, 0, $26, 0\n"                   /* no frame; the return address in $26 */       \
      "  br $29, 1f\n"                              /* $29: the run-time address of 1 */            \
      "1:\n"                                                                                        \
      "  ldgp $29, 0($29)\n"                        /* gp: that plus the distance from 1 to gp */   \
      "  .prologue 0\n"                             /* gp computed from 1, not from $27 */          \
      "  mov $30, $16\n"                            /* the 1st argument: argc's address */          \
      "  ldah $17, __ehdr_start($29) !gprelhigh\n"  /* 2nd: the load bias, gp-relative, */          \
      "  lda $17, __ehdr_start($17) !gprellow\n"    /* high half and low */                         \
      "  bic $30, 15, $30\n"                        /* sp aligned down to 16 bytes */               \
      "  mov $31, $15\n"                            /* no frame pointer: backtraces end here */     \
      "  ldah $27, prog_relocate($29) !gprelhigh\n" /* $27: the relocator, */                       \
      "  lda $27, prog_relocate($27) !gprellow\n"   /* gp-relative too */                           \
      "  jsr $26, ($27), prog_relocate\n"           /* argc's address back in $0 */                 \
      "  ldgp $29, 0($26)\n"                        /* gp again, from here: a call may change it */ \
      "  mov $0, $16\n"                             /* the driver's one argument */                 \
      "  ldah $27, " driver "($29) !gprelhigh\n"    /* $27: the driver, */                          \
      "  lda $27, " driver "($27) !gprellow\n"      /* gp-relative */                               \
      "  jsr $26, ($27), " driver "\n"              /* never returns */                             \
      "  call_pal 0x81\n"                           /* bpt: a trap if it ever returned */           \
      ".end _start\n")
// clang-format on
