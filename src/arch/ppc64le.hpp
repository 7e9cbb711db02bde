// ppc64le Linux (ELFv2): the system-call instruction, the call numbers, the
// entry stub. Number in r0, arguments in r3 to r8, result in r3; `sc`.
// A failure comes back as a positive errno with cr0's summary-overflow bit
// set: turned into -errno here, so that callers keep one rule. The call
// clobbers r0, r4 to r12, ctr, xer and cr0.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_mmap = 90;
inline constexpr long NR_munmap = 91;
inline constexpr long NR_mprotect = 125;
inline constexpr long NR_prctl = 171;
inline constexpr long NR_exit_group = 234;
inline constexpr long NR_openat = 286;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_PPC64_RELATIVE.
inline constexpr relocs RELOCS{.relative = {22}};

#define PPC_SC "sc\n\tbns+ 1f\n\tneg 3, 3\n1:"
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

// The kernel leaves r1 pointing at argc. Nothing has set the TOC pointer r2:
// compute it from this code's own address, so that it holds wherever the
// program is loaded, and the load bias alike. Hand r1 and the bias to the
// relocator and what it gives back to the driver, with r1 aligned to 16
// bytes and an empty 32-byte frame with a zero back chain (a callee saves
// its return address in its caller's frame). Each nop leaves the linker
// room to restore r2.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start\n"                                                     \
      ".type _start, @function\n"                                            \
      "_start:\n"                                                            \
      "  bcl 20, 31, 1f\n"                                                   \
      "1:\n"                                                                 \
      "  mflr 12\n"                                                          \
      "  addis 2, 12, (.TOC. - 1b)@ha\n"                                     \
      "  addi 2, 2, (.TOC. - 1b)@l\n"                                        \
      "  mr 3, 1\n"                                                          \
      "  addis 4, 12, (__ehdr_start - 1b)@ha\n"                              \
      "  addi 4, 4, (__ehdr_start - 1b)@l\n"                                 \
      "  clrrdi 1, 1, 4\n"                                                   \
      "  li 0, 0\n"                                                          \
      "  stdu 0, -32(1)\n"                                                   \
      "  bl prog_relocate\n"                                                 \
      "  nop\n"                                                              \
      "  bl " driver "\n"                                                    \
      "  nop\n"                                                              \
      "  trap\n"                                                             \
      ".size _start, . - _start\n")
// clang-format on
