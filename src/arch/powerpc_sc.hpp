// The PowerPC system call, the same on the 32- and 64-bit ABIs: number in
// r0, arguments in r3 to r8, result in r3; `sc`. A failure comes back as a
// positive errno with cr0's summary-overflow bit set: turned into -errno
// here, so that callers keep one rule. The call clobbers r0, r4 to r12,
// ctr, xer and cr0. The kernel has one table for the three ABIs, and the
// open flag differs only between 32 and 64 bits: both are here.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_munmap = 91;
inline constexpr long NR_mprotect = 125;
inline constexpr long NR_prctl = 171;
inline constexpr long NR_exit_group = 234;
inline constexpr long NR_openat = 286;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
#ifdef __powerpc64__
inline constexpr long NR_mmap = 90;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
#else
// mmap2: its offset counts pages; ours is 0.
inline constexpr long NR_mmap = 192;
inline constexpr long OPEN_LARGEFILE = 0200000;
#endif

#define PPC_SC                                           \
  "sc\n\t"      /* into the kernel */                    \
  "bns+ 1f\n\t" /* no summary overflow: r3 the result */ \
  "neg 3, 3\n"  /* else the positive errno, negated */   \
  "1:"
#define PPC_SC_CLOBBERS "ctr", "xer", "cr0", "memory"

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long r0 asm("r0") = n;
  register long r3 asm("r3") = a;
  asm volatile(PPC_SC
               : "+r"(r0), "+r"(r3)
               :
               : "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12",
                 PPC_SC_CLOBBERS);
  return r3;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long r0 asm("r0") = n;
  register long r3 asm("r3") = a;
  register long r4 asm("r4") = b;
  asm volatile(PPC_SC
               : "+r"(r0), "+r"(r3), "+r"(r4)
               :
               : "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12",
                 PPC_SC_CLOBBERS);
  return r3;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long r0 asm("r0") = n;
  register long r3 asm("r3") = a;
  register long r4 asm("r4") = b;
  register long r5 asm("r5") = c;
  asm volatile(PPC_SC
               : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5)
               :
               : "r6", "r7", "r8", "r9", "r10", "r11", "r12", PPC_SC_CLOBBERS);
  return r3;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long r0 asm("r0") = n;
  register long r3 asm("r3") = a;
  register long r4 asm("r4") = b;
  register long r5 asm("r5") = c;
  register long r6 asm("r6") = d;
  asm volatile(PPC_SC
               : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5), "+r"(r6)
               :
               : "r7", "r8", "r9", "r10", "r11", "r12", PPC_SC_CLOBBERS);
  return r3;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long r0 asm("r0") = n;
  register long r3 asm("r3") = a;
  register long r4 asm("r4") = b;
  register long r5 asm("r5") = c;
  register long r6 asm("r6") = d;
  register long r7 asm("r7") = e;
  register long r8 asm("r8") = f;
  asm volatile(PPC_SC
               : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5), "+r"(r6), "+r"(r7),
                 "+r"(r8)
               :
               : "r9", "r10", "r11", "r12", PPC_SC_CLOBBERS);
  return r3;
}

#undef PPC_SC
#undef PPC_SC_CLOBBERS

}  // namespace prog::arch
