// m68k Linux: the system-call instruction, the call numbers, the entry
// stub. Number in d0, arguments in d1 to d5 and a0, result in d0 (-errno on
// failure, as everywhere else); `trap #0`. The kernel keeps every other
// register.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_munmap = 91;
inline constexpr long NR_prctl = 172;
inline constexpr long NR_mprotect = 125;
// mmap2: its offset counts pages, ours is 0 (the old mmap, 90, takes a
// block of its arguments).
inline constexpr long NR_mmap = 192;
inline constexpr long NR_exit_group = 247;
inline constexpr long NR_openat = 288;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0400000;
// What the program relocates itself with (reloc.cpp): R_68K_RELATIVE, in
// RELA entries.
inline constexpr relocs RELOCS{.relative = {22}};

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long d0 asm("d0") = n;
  register long d1 asm("d1") = a;
  asm volatile("trap #0" : "+r"(d0) : "r"(d1) : "memory");
  return d0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long d0 asm("d0") = n;
  register long d1 asm("d1") = a;
  register long d2 asm("d2") = b;
  asm volatile("trap #0" : "+r"(d0) : "r"(d1), "r"(d2) : "memory");
  return d0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long d0 asm("d0") = n;
  register long d1 asm("d1") = a;
  register long d2 asm("d2") = b;
  register long d3 asm("d3") = c;
  asm volatile("trap #0" : "+r"(d0) : "r"(d1), "r"(d2), "r"(d3) : "memory");
  return d0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long d0 asm("d0") = n;
  register long d1 asm("d1") = a;
  register long d2 asm("d2") = b;
  register long d3 asm("d3") = c;
  register long d4 asm("d4") = d;
  asm volatile("trap #0"
               : "+r"(d0)
               : "r"(d1), "r"(d2), "r"(d3), "r"(d4)
               : "memory");
  return d0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long d0 asm("d0") = n;
  register long d1 asm("d1") = a;
  register long d2 asm("d2") = b;
  register long d3 asm("d3") = c;
  register long d4 asm("d4") = d;
  register long d5 asm("d5") = e;
  register long a0 asm("a0") = f;
  asm volatile("trap #0"
               : "+r"(d0)
               : "r"(d1), "r"(d2), "r"(d3), "r"(d4), "r"(d5), "r"(a0)
               : "memory");
  return d0;
}

}  // namespace prog::arch

// The kernel leaves sp pointing at argc. Every function finds the GOT by itself
// (a5, PC-relative), but its slots hold link-time addresses until the relocator
// has added the load bias. Arguments go on the stack. The load bias is where
// __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                     \
  asm(".text\n"                                                                                     \
      ".global _start\n"                                                                            \
      ".type _start, @function\n"                                                                   \
      "_start:\n"                                                                                   \
      "  move.l %sp, %a2\n"                /* a2, which every callee keeps: argc's address */       \
      "  sub.l %a6, %a6\n"                 /* no frame pointer: backtraces end here */              \
      "  move.l %sp, %d0\n"                /* sp in d0 (and takes no address register), */          \
      "  and.l #-16, %d0\n"                /* aligned down to 16 bytes, */                          \
      "  move.l %d0, %sp\n"                /* and back */                                           \
      "  subq.l #8, %sp\n"                 /* 16-aligned at the calls: these 8 bytes and 2 words */ \
      "  lea (__ehdr_start:l, %pc), %a0\n" /* the load bias, PC-relative */                         \
      "  move.l %a0, -(%sp)\n"             /* the relocator's 2nd argument, pushed first, */        \
      "  move.l %a2, -(%sp)\n"             /* then its 1st: argc's address */                       \
      "  bsr.l prog_relocate\n"            /* gives that address back, as a2 has it */              \
      "  move.l %a2, (%sp)\n"              /* the driver's one argument, in the 1st slot */         \
      "  bsr.l " driver "\n"               /* never returns */                                      \
      "  illegal\n"                        /* a trap if it ever returned */                         \
      ".size _start, . - _start\n")
// clang-format on
