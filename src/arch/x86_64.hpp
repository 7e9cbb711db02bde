// x86_64 Linux: the system-call instruction, the call numbers, the entry stub.
// Number in rax, arguments in rdi, rsi, rdx, r10, r8, r9; result in rax.
// `syscall` clobbers rcx and r11.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 0;
inline constexpr long NR_write = 1;
inline constexpr long NR_close = 3;
inline constexpr long NR_mmap = 9;
inline constexpr long NR_munmap = 11;
inline constexpr long NR_mprotect = 10;
inline constexpr long NR_prctl = 157;
inline constexpr long NR_exit_group = 231;
inline constexpr long NR_openat = 257;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_X86_64_RELATIVE.
inline constexpr relocs RELOCS{.relative = {8}};

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  long r;
  asm volatile("syscall" : "=a"(r) : "a"(n), "D"(a) : "rcx", "r11", "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  long r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(n), "D"(a), "S"(b)
               : "rcx", "r11", "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  long r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(n), "D"(a), "S"(b), "d"(c)
               : "rcx", "r11", "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long r10 asm("r10") = d;
  long r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(n), "D"(a), "S"(b), "d"(c), "r"(r10)
               : "rcx", "r11", "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long r10 asm("r10") = d;
  register long r8 asm("r8") = e;
  register long r9 asm("r9") = f;
  long r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(n), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
               : "rcx", "r11", "memory");
  return r;
}

}  // namespace prog::arch

// The kernel leaves rsp pointing at argc, 16-byte aligned. The relocator comes
// first; the driver never returns. The load bias is where __ehdr_start lies: it
// is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                              \
  asm(".text\n"                                                                              \
      ".global _start\n"                                                                     \
      ".type _start, @function\n"                                                            \
      "_start:\n"                                                                            \
      "  xor %ebp, %ebp\n"               /* no frame pointer: backtraces end here */         \
      "  mov %rsp, %rdi\n"               /* the 1st argument: argc's address */              \
      "  lea __ehdr_start(%rip), %rsi\n" /* 2nd: the load bias */                            \
      "  and $-16, %rsp\n"               /* 16-byte aligned at the call, as the ABI wants */ \
      "  call prog_relocate\n"           /* argc's address back in rax */                    \
      "  mov %rax, %rdi\n"               /* the driver's one argument */                     \
      "  call " driver "\n"              /* never returns */                                 \
      "  hlt\n"                          /* privileged: a fault if it ever returned */       \
      ".size _start, . - _start\n")
// clang-format on
