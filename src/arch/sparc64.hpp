// sparc64 Linux: the system-call instruction, the call numbers, the entry
// stub. Number in g1, arguments in o0 to o5, result in o0; `ta 0x6d`. A
// failure comes back as a positive errno with the carry of xcc set: turned
// into -errno here, so that callers keep one rule.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_mmap = 71;
inline constexpr long NR_munmap = 73;
inline constexpr long NR_prctl = 147;
inline constexpr long NR_mprotect = 74;
inline constexpr long NR_exit_group = 188;
inline constexpr long NR_openat = 284;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // every open is large on sparc64
// What the program relocates itself with (reloc.cpp): R_SPARC_RELATIVE, in
// RELA entries.
inline constexpr relocs RELOCS{.relative = {22}};

// As the C library has it: the call may change g1, the condition codes and
// the floating-point registers (as a function call may). g2 to g5 go
// unnamed: the ABI and the build (g++'s -mno-app-regs, clang's reservation)
// keep the compiler from them, and naming g2 or g3 would declare them as
// the program's registers, symbols that nm shows undefined.
#define SPARC_TA_CLOBBERS                                                   \
  "f0", "f2", "f4", "f6", "f8", "f10", "f12", "f14", "f16", "f18", "f20",   \
      "f22", "f24", "f26", "f28", "f30", "f32", "f34", "f36", "f38", "f40", \
      "f42", "f44", "f46", "f48", "f50", "f52", "f54", "f56", "f58", "f60", \
      "f62", "cc", "memory"

// The call's registers are named only inside the assembly, each operand
// moved into its own: clang 14 gives a register variable named o0 or g1 a
// 32-bit register class here, and would drop the upper half of every
// argument and of the result. Fewer arguments pass zeros for the rest.
[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  long result;
  // clang-format off
  asm volatile(
      "mov %1, %%g1\n\t"         // the number
      "mov %2, %%o0\n\t"         // the arguments
      "mov %3, %%o1\n\t"
      "mov %4, %%o2\n\t"
      "mov %5, %%o3\n\t"
      "mov %6, %%o4\n\t"
      "mov %7, %%o5\n\t"
      "ta 0x6d\n\t"              // into the kernel
      "bcc,pt %%xcc, 1f\n\t"     // carry clear: o0 is the result
      "nop\n\t"                  // (the delay slot, run either way)
      "sub %%g0, %%o0, %%o0\n"    // carry set: the positive errno, negated
      "1:\n\t"
      "mov %%o0, %0"              // out of o0
      : "=r"(result)
      : "rI"(n), "rI"(a), "rI"(b), "rI"(c), "rI"(d), "rI"(e), "rI"(f)
      : "g1", "o0", "o1", "o2", "o3", "o4", "o5", SPARC_TA_CLOBBERS);
  // clang-format on
  return result;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  return syscall_impl(n, a, 0, 0, 0, 0, 0);
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  return syscall_impl(n, a, b, 0, 0, 0, 0);
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  return syscall_impl(n, a, b, c, 0, 0, 0);
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  return syscall_impl(n, a, b, c, d, 0, 0);
}

#undef SPARC_TA_CLOBBERS

}  // namespace prog::arch

// The kernel leaves argc past the stack bias (2047) and the register save area
// of the first window (128 bytes). The GOT's slots hold link-time addresses
// until the relocator has added the load bias. %pc22 and %pc10 count from their
// own instruction. A call's delay slot runs before the callee. The load bias is
// where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                     \
  asm(".text\n"                                                                                     \
      ".global _start\n"                                                                            \
      ".type _start, #function\n"                                                                   \
      "_start:\n"                                                                                   \
      "  add %sp, 2047 + 128, %l0\n"             /* l0, kept across calls: argc's address */        \
      "  add %sp, 2047, %g1\n"                   /* the stack pointer without its bias, */          \
      "  and %g1, -16, %g1\n"                    /* aligned down to 16 bytes, */                    \
      "  sub %g1, 2047 + 176, %sp\n"             /* less the least frame, 128 + 48, biased */       \
      "  mov %g0, %fp\n"                         /* no frame pointer: backtraces end here */        \
      "1:\n"                                                                                        \
      "  rd %pc, %g1\n"                          /* g1: the run-time address of 1 */                \
      "  sethi %pc22(__ehdr_start + 4), %o1\n"   /* __ehdr_start - 1, high bits; + 4: from 1 + 4 */ \
      "  or %o1, %pc10(__ehdr_start + 8), %o1\n" /* low 10 bits; + 8: from 1 + 8 */                 \
      "  sra %o1, 0, %o1\n"                      /* sign-extended: __ehdr_start lies below */       \
      "  add %g1, %o1, %o1\n"                    /* the 2nd argument: the load bias */              \
      "  call prog_relocate\n"                   /* the return address in o7 */                     \
      "  mov %l0, %o0\n"                         /* (delay slot) the 1st argument: argc's */        \
      "  call " driver "\n"                      /* never returns */                                \
      "  mov %l0, %o0\n"                         /* (delay slot) its one argument, argc's */        \
      "  unimp 0\n"                              /* illtrap 0 (clang cannot spell it): a trap */    \
      ".size _start, . - _start\n")
// clang-format on
