// The MIPS system call up to four arguments, the same on o32, n32 and n64:
// number in v0 ($2), arguments in a0 to a3 ($4 to $7), result in v0;
// `syscall`. On failure the kernel sets a3 and leaves the positive errno in
// v0: the layer negates it, so that callers see -errno as everywhere else.
// The call clobbers $1, $3, $10 to $15, $24, $25, hi and lo, and on o32 $8
// and $9 too (n32's and n64's a4 and a5, which hold arguments). Each ABI's
// file has its own six-argument form, with these clobbers, and undefines
// them after.
#pragma once

namespace prog::arch {

#if _MIPS_SIM == _ABIO32
#define PROG_MIPS_O32_TEMPS "$8", "$9",
#else
#define PROG_MIPS_O32_TEMPS
#endif
// Release 6 has no hi and lo: its multiply and divide write general
// registers.
#if __mips_isa_rev >= 6
#define PROG_MIPS_HI_LO
#else
#define PROG_MIPS_HI_LO "hi", "lo",
#endif
#define PROG_MIPS_CLOBBERS                                                  \
  "$1", "$3", PROG_MIPS_O32_TEMPS "$10", "$11", "$12", "$13", "$14", "$15", \
      "$24", "$25", PROG_MIPS_HI_LO "memory"

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a3 asm("$7");
  asm volatile("syscall" : "+r"(v0), "=r"(a3) : "r"(a0) : PROG_MIPS_CLOBBERS);
  return a3 ? -v0 : v0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a3 asm("$7");
  asm volatile("syscall"
               : "+r"(v0), "=r"(a3)
               : "r"(a0), "r"(a1)
               : PROG_MIPS_CLOBBERS);
  return a3 ? -v0 : v0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a2 asm("$6") = c;
  register long a3 asm("$7");
  asm volatile("syscall"
               : "+r"(v0), "=r"(a3)
               : "r"(a0), "r"(a1), "r"(a2)
               : PROG_MIPS_CLOBBERS);
  return a3 ? -v0 : v0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long v0 asm("$2") = n;
  register long a0 asm("$4") = a;
  register long a1 asm("$5") = b;
  register long a2 asm("$6") = c;
  register long a3 asm("$7") = d;
  asm volatile("syscall"
               : "+r"(v0), "+r"(a3)
               : "r"(a0), "r"(a1), "r"(a2)
               : PROG_MIPS_CLOBBERS);
  return a3 ? -v0 : v0;
}

}  // namespace prog::arch
