// SPARC Linux, sparc64 and 32-bit sparc alike: the system call and the
// call numbers both tables share. Number in
// g1, arguments in o0 to o5, result in o0; a trap. A failure comes back as
// a positive errno with the carry set: turned into -errno here, so that
// callers keep one rule. The row's file names its trap and the condition
// codes that carry the flag (SPARC_TRAP, SPARC_CARRY_CC) before including
// this.
#pragma once

namespace prog::arch {

// The numbers that the kernel's table (arch/sparc/kernel/syscalls) gives
// both ABIs ("common"); each row names its mapping call.
inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_munmap = 73;
inline constexpr long NR_prctl = 147;
inline constexpr long NR_mprotect = 74;
inline constexpr long NR_exit_group = 188;
inline constexpr long NR_openat = 284;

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
// 32-bit register class on sparc64, and would drop the upper half of every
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
      SPARC_TRAP "\n\t"          // into the kernel
      "bcc,pt " SPARC_CARRY_CC ", 1f\n\t"  // carry clear: o0 is the result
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
#undef SPARC_TRAP
#undef SPARC_CARRY_CC

}  // namespace prog::arch
