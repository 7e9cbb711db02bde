// The x86_64 system call and entry stub, the same on x86_64 and x32: number
// in rax, arguments in rdi, rsi, rdx, r10, r8, r9; result in rax; `syscall`
// clobbers rcx and r11. The including file sets NR_ABI_BIT first: 0, or x32's
// __X32_SYSCALL_BIT.
#pragma once

namespace prog::arch {

// x86_64's numbers; x32's are the same with its bit set, as none of these
// calls is one that x32 numbers anew (512 and up: those whose structures
// hold pointers or longs).
inline constexpr long NR_read = NR_ABI_BIT | 0;
inline constexpr long NR_write = NR_ABI_BIT | 1;
inline constexpr long NR_close = NR_ABI_BIT | 3;
inline constexpr long NR_mmap = NR_ABI_BIT | 9;
inline constexpr long NR_munmap = NR_ABI_BIT | 11;
inline constexpr long NR_mprotect = NR_ABI_BIT | 10;
inline constexpr long NR_prctl = NR_ABI_BIT | 157;
inline constexpr long NR_exit_group = NR_ABI_BIT | 231;
inline constexpr long NR_openat = NR_ABI_BIT | 257;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_X86_64_RELATIVE
// (x32's in Elf32_Rela entries).
inline constexpr relocs RELOCS{.relative = {8}};

// The kernel reads each argument from a whole 64-bit register, and x32's
// long is 32 bits: each goes in zero-extended (a pointer or size is then
// the same number; an int argument, as AT_FDCWD, the kernel takes from the
// low half). The result comes back as a 64-bit -errno or value, whose low
// half is the same number in a 32-bit long. On x86_64 both are no-ops.
using reg = unsigned long long;
[[gnu::always_inline]] inline reg zext(long v) {
  return static_cast<unsigned long>(v);
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  reg r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(zext(n)), "D"(zext(a))
               : "rcx", "r11", "memory");
  return static_cast<long>(r);
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  reg r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(zext(n)), "D"(zext(a)), "S"(zext(b))
               : "rcx", "r11", "memory");
  return static_cast<long>(r);
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  reg r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(zext(n)), "D"(zext(a)), "S"(zext(b)), "d"(zext(c))
               : "rcx", "r11", "memory");
  return static_cast<long>(r);
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register reg r10 asm("r10") = zext(d);
  reg r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(zext(n)), "D"(zext(a)), "S"(zext(b)), "d"(zext(c)),
                 "r"(r10)
               : "rcx", "r11", "memory");
  return static_cast<long>(r);
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register reg r10 asm("r10") = zext(d);
  register reg r8 asm("r8") = zext(e);
  register reg r9 asm("r9") = zext(f);
  reg r;
  asm volatile("syscall"
               : "=a"(r)
               : "a"(zext(n)), "D"(zext(a)), "S"(zext(b)), "d"(zext(c)),
                 "r"(r10), "r"(r8), "r"(r9)
               : "rcx", "r11", "memory");
  return static_cast<long>(r);
}

}  // namespace prog::arch

// The kernel leaves rsp pointing at argc, 16-byte aligned. The relocator comes
// first; the driver never returns. The load bias is where __ehdr_start lies: it
// is linked at 0. x32's pointers are 32 bits, which the relocator returns in
// eax (the ABI leaves rax's upper half undefined): a 32-bit move takes them
// zero-extended, as a pointer argument must be.
#ifdef __ILP32__
#define PROG_X86_64_RESULT_TO_ARG "  mov %eax, %edi\n"
#else
#define PROG_X86_64_RESULT_TO_ARG "  mov %rax, %rdi\n"
#endif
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
      PROG_X86_64_RESULT_TO_ARG          /* the driver's one argument */                     \
      "  call " driver "\n"              /* never returns */                                 \
      "  hlt\n"                          /* privileged: a fault if it ever returned */       \
      ".size _start, . - _start\n")
// clang-format on
