// PA-RISC Linux (hppa: 32-bit, big-endian): the system-call instruction, the
// call numbers, the entry stub. Number in r20, arguments in r26, r25, r24,
// r23, r22 and r21; result in r28; `ble 0x100(%sr2, %r0)`, a branch into the
// kernel's gateway page that returns past its delay slot. The kernel may
// change r1, r2, r20, r29 and r31; the argument registers are taken as
// changed too. mmap's addresses lie above 2 GiB: only is_error tells them
// from an error.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
// mmap2: the offset counts pages; ours is 0.
inline constexpr long NR_mmap = 89;
inline constexpr long NR_mprotect = 125;
inline constexpr long NR_munmap = 91;
inline constexpr long NR_prctl = 172;
inline constexpr long NR_exit_group = 222;
inline constexpr long NR_openat = 275;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 04000;
// What the program relocates itself with (reloc.cpp): R_PARISC_DIR32 and
// R_PARISC_PLABEL32 (an address, a function's as plain code address) store
// the bias plus the addend; R_PARISC_IPLT fills a function descriptor.
inline constexpr relocs RELOCS{.relative = {1, 65}, .descriptor = 129};

#define PROG_HPPA_CALL                                      \
  "ble 0x100(%%sr2, %%r0)\n\t" /* into the gateway page, */ \
  "nop"                        /* (delay slot); it returns here */
#define PROG_HPPA_CLOBBERS "r1", "r2", "r29", "r31", "memory"

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long r20 asm("r20") = n;
  register long r26 asm("r26") = a;
  register long r28 asm("r28");
  asm volatile(PROG_HPPA_CALL
               : "=r"(r28), "+r"(r20), "+r"(r26)
               :
               : "r21", "r22", "r23", "r24", "r25", PROG_HPPA_CLOBBERS);
  return r28;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long r20 asm("r20") = n;
  register long r26 asm("r26") = a;
  register long r25 asm("r25") = b;
  register long r28 asm("r28");
  asm volatile(PROG_HPPA_CALL
               : "=r"(r28), "+r"(r20), "+r"(r26), "+r"(r25)
               :
               : "r21", "r22", "r23", "r24", PROG_HPPA_CLOBBERS);
  return r28;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long r20 asm("r20") = n;
  register long r26 asm("r26") = a;
  register long r25 asm("r25") = b;
  register long r24 asm("r24") = c;
  register long r28 asm("r28");
  asm volatile(PROG_HPPA_CALL
               : "=r"(r28), "+r"(r20), "+r"(r26), "+r"(r25), "+r"(r24)
               :
               : "r21", "r22", "r23", PROG_HPPA_CLOBBERS);
  return r28;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long r20 asm("r20") = n;
  register long r26 asm("r26") = a;
  register long r25 asm("r25") = b;
  register long r24 asm("r24") = c;
  register long r23 asm("r23") = d;
  register long r28 asm("r28");
  asm volatile(PROG_HPPA_CALL
               : "=r"(r28), "+r"(r20), "+r"(r26), "+r"(r25), "+r"(r24),
                 "+r"(r23)
               :
               : "r21", "r22", PROG_HPPA_CLOBBERS);
  return r28;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long r20 asm("r20") = n;
  register long r26 asm("r26") = a;
  register long r25 asm("r25") = b;
  register long r24 asm("r24") = c;
  register long r23 asm("r23") = d;
  register long r22 asm("r22") = e;
  register long r21 asm("r21") = f;
  register long r28 asm("r28");
  asm volatile(PROG_HPPA_CALL
               : "=r"(r28), "+r"(r20), "+r"(r26), "+r"(r25), "+r"(r24),
                 "+r"(r23), "+r"(r22), "+r"(r21)
               :
               : PROG_HPPA_CLOBBERS);
  return r28;
}

#undef PROG_HPPA_CALL
#undef PROG_HPPA_CLOBBERS

}  // namespace prog::arch

// The stack grows upward. The kernel passes argc in r25 and argv in r24, with
// argc stored in the word below argv: the relocator, then the driver, get that
// word's address, as on other machines. Compiled code takes the linkage-table
// pointer r19 as set by its caller: $global$, found PC-relatively. A branch's
// return address holds the privilege level, 3, in its low bits; a branch's
// delay slot runs before its target. sp is rounded up, above the words the
// kernel wrote. The load bias is where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                                \
  asm(".text\n"                                                                                                \
      ".global _start\n"                                                                                       \
      ".type _start, @function\n"                                                                              \
      "_start:\n"                                                                                              \
      "  bl .+8, %r1\n"                                      /* r1: the ldo's address, + 3 in the low bits */  \
      "  addil L'$global$ - $PIC_pcrel$0 + 1, %r1\n"         /* (delay slot) plus $global$ - r1, high part; */ \
                                                             /* + 1: the field counts from here + 8, r1 + 1 */ \
      "  ldo R'$global$ - $PIC_pcrel$0 + 5(%r1), %r19\n"     /* low part; + 5: from here + 8, r1 + 5; */       \
                                                             /* r19: $global$ */                               \
      "  ldo 63(%sp), %sp\n"                                 /* sp rounded up to 64 bytes, */                  \
      "  depi 0, 31, 6, %sp\n"                               /* its low 6 bits cleared */                      \
      "  ldo 64(%sp), %sp\n"                                 /* a 64-byte frame marker below, for rp */        \
      "  bl .+8, %r1\n"                                      /* r1: the ldo's address, + 3, as above */        \
      "  addil L'__ehdr_start - $PIC_pcrel$0 + 1, %r1\n"     /* (delay slot) the same for __ehdr_start: */     \
      "  ldo R'__ehdr_start - $PIC_pcrel$0 + 5(%r1), %r25\n" /* r25, the 2nd argument: the load bias */        \
      "  copy %r0, %r3\n"                                    /* no frame pointer */                            \
      "  copy %r19, %r4\n"                                   /* r19 kept in r4, callee-saved */                \
      "  bl prog_relocate, %r2\n"                            /* rp: the return pointer */                      \
      "  ldo -4(%r24), %r26\n"                               /* (delay slot) 1st: argc's address */            \
      "  copy %r4, %r19\n"                                   /* r19 back */                                    \
      "  bl " driver ", %r2\n"                               /* never returns */                               \
      "  copy %r28, %r26\n"                                  /* (delay slot) its one argument, given back */   \
      "  iitlbp %r0, (%sr0, %r0)\n"                          /* privileged: a trap */                          \
      ".size _start, . - _start\n")
// clang-format on
