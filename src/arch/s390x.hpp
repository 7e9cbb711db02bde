// s390x Linux (big-endian): the system-call instruction, the call numbers,
// the entry stub. Number in r1, arguments in r2 to r7, result in r2;
// `svc 0`. mmap takes one argument: the address of a block of its six.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_mmap = 90;
inline constexpr long NR_munmap = 91;
inline constexpr long NR_mprotect = 125;
inline constexpr long NR_prctl = 172;
inline constexpr long NR_exit_group = 248;
inline constexpr long NR_openat = 288;
inline constexpr bool MMAP_ARGUMENT_BLOCK = true;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_390_RELATIVE.
inline constexpr relocs RELOCS{.relative = {12}};

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  asm volatile("svc 0" : "+r"(r2) : "r"(r1) : "memory");
  return r2;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3) : "memory");
  return r2;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  register long r4 asm("r4") = c;
  asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3), "r"(r4) : "memory");
  return r2;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  register long r4 asm("r4") = c;
  register long r5 asm("r5") = d;
  asm volatile("svc 0"
               : "+r"(r2)
               : "r"(r1), "r"(r3), "r"(r4), "r"(r5)
               : "memory");
  return r2;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  register long r4 asm("r4") = c;
  register long r5 asm("r5") = d;
  register long r6 asm("r6") = e;
  register long r7 asm("r7") = f;
  asm volatile("svc 0"
               : "+r"(r2)
               : "r"(r1), "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7)
               : "memory");
  return r2;
}

}  // namespace prog::arch

// The kernel leaves r15 pointing at argc. The relocator comes first; the driver
// never returns. The load bias is where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                          \
  asm(".text\n"                                                                          \
      ".global _start\n"                                                                 \
      ".type _start, @function\n"                                                        \
      "_start:\n"                                                                        \
      "  lgr %r2, %r15\n"             /* the 1st argument: argc's address */             \
      "  larl %r3, __ehdr_start\n"    /* 2nd: the load bias, PC-relative */              \
      "  nill %r15, 0xfff0\n"         /* sp aligned down to 16 bytes */                  \
      "  aghi %r15, -160\n"           /* the register save area every callee may use, */ \
      "  xc 0(8, %r15), 0(%r15)\n"    /* its back chain zero: backtraces end here */     \
      "  lghi %r11, 0\n"              /* no frame pointer */                             \
      "  brasl %r14, prog_relocate\n" /* argc's address back in r2 */                    \
      "  brasl %r14, " driver "\n"    /* its one argument; never returns */              \
      "  .word 0\n"                   /* an invalid instruction if it ever returned */   \
      ".size _start, . - _start\n")
// clang-format on
