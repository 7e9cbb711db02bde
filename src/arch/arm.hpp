// 32-bit ARM Linux, EABI (armhf and armel): the system-call instruction, the
// call numbers, the entry stub. Number in r7, arguments in r0 to r5, result
// in r0; `svc #0`. In Thumb code r7 is the frame pointer, which an asm
// operand may not name at -O0: the number goes in another register and
// into r7 just around the call, which puts r7 back.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_munmap = 91;
inline constexpr long NR_mprotect = 125;
inline constexpr long NR_prctl = 172;
inline constexpr long NR_mmap =
    192;  // mmap2: its offset counts pages; ours is 0
inline constexpr long NR_exit_group = 248;
inline constexpr long NR_openat = 322;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0400000;
// What the program relocates itself with (reloc.cpp): R_ARM_RELATIVE, in REL
// entries.
inline constexpr relocs RELOCS{.relative = {23}};

#define ARM_SVC                                           \
  "mov %[saved], r7\n\t" /* Thumb's frame pointer kept */ \
  "mov r7, %[nr]\n\t"    /* the number */                 \
  "svc #0\n\t"           /* into the kernel */            \
  "mov r7, %[saved]"     /* the frame pointer back */

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long r0 asm("r0") = a;
  long saved;
  asm volatile(ARM_SVC
               : "+r"(r0), [saved] "=&r"(saved)
               : [nr] "r"(n)
               : "memory");
  return r0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long r0 asm("r0") = a;
  register long r1 asm("r1") = b;
  long saved;
  asm volatile(ARM_SVC
               : "+r"(r0), [saved] "=&r"(saved)
               : [nr] "r"(n), "r"(r1)
               : "memory");
  return r0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long r0 asm("r0") = a;
  register long r1 asm("r1") = b;
  register long r2 asm("r2") = c;
  long saved;
  asm volatile(ARM_SVC
               : "+r"(r0), [saved] "=&r"(saved)
               : [nr] "r"(n), "r"(r1), "r"(r2)
               : "memory");
  return r0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long r0 asm("r0") = a;
  register long r1 asm("r1") = b;
  register long r2 asm("r2") = c;
  register long r3 asm("r3") = d;
  long saved;
  asm volatile(ARM_SVC
               : "+r"(r0), [saved] "=&r"(saved)
               : [nr] "r"(n), "r"(r1), "r"(r2), "r"(r3)
               : "memory");
  return r0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long r0 asm("r0") = a;
  register long r1 asm("r1") = b;
  register long r2 asm("r2") = c;
  register long r3 asm("r3") = d;
  register long r4 asm("r4") = e;
  register long r5 asm("r5") = f;
  long saved;
  asm volatile(ARM_SVC
               : "+r"(r0), [saved] "=&r"(saved)
               : [nr] "r"(n), "r"(r1), "r"(r2), "r"(r3), "r"(r4), "r"(r5)
               : "memory");
  return r0;
}

#undef ARM_SVC

}  // namespace prog::arch

// The kernel leaves sp pointing at argc. Every instruction here is valid in ARM
// and in Thumb-2 code alike. The load bias is where __ehdr_start lies: it is
// linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                       \
  asm(".text\n"                                                                       \
      ".global _start\n"                                                              \
      ".type _start, %function\n"                                                     \
      "_start:\n"                                                                     \
      "  mov r0, sp\n"              /* the 1st argument: argc's address */            \
      "  adr r2, 2f\n"              /* the run-time address of the word at 2, */      \
      "  ldr r1, [r2]\n"            /* that word: the distance to __ehdr_start, */    \
      "  add r1, r1, r2\n"          /* 2nd: their sum, the load bias */               \
      "  mov r2, #0\n"              /* zero, for the next three: */                   \
      "  mov r7, r2\n"              /* Thumb's frame pointer, */                      \
      "  mov r11, r2\n"             /* ARM's, */                                      \
      "  mov lr, r2\n"              /* and the link register: backtraces end here */  \
      "  bic r2, r0, #15\n"         /* aligned down to 16 bytes, in r2: */            \
      "  mov sp, r2\n"              /* Thumb-2 writes sp by mov, add and sub alone */ \
      "  bl prog_relocate\n"        /* argc's address back in r0 */                   \
      "  bl " driver "\n"           /* its one argument; never returns */             \
      "  bkpt #0\n"                 /* a trap if it ever returned */                  \
      "  .p2align 2\n"              /* the word below, aligned for ldr */             \
      "2:\n"                                                                          \
      "  .word __ehdr_start - 2b\n" /* the same wherever the program lies */          \
      ".size _start, . - _start\n")
// clang-format on
