// i386 Linux: the system-call instruction, the call numbers, the entry stub.
// Number in eax, arguments in ebx, ecx, edx, esi, edi, ebp; result in eax;
// `int $0x80`, which preserves every other register.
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
inline constexpr long NR_exit_group = 252;
inline constexpr long NR_openat = 295;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0100000;
// What the program relocates itself with (reloc.cpp): R_386_RELATIVE, in REL
// entries.
inline constexpr relocs RELOCS{.relative = {8}};

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  long r;
  asm volatile("int $0x80" : "=a"(r) : "a"(n), "b"(a) : "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  long r;
  asm volatile("int $0x80" : "=a"(r) : "a"(n), "b"(a), "c"(b) : "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  long r;
  asm volatile("int $0x80"
               : "=a"(r)
               : "a"(n), "b"(a), "c"(b), "d"(c)
               : "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  long r;
  asm volatile("int $0x80"
               : "=a"(r)
               : "a"(n), "b"(a), "c"(b), "d"(c), "S"(d)
               : "memory");
  return r;
}

// ebp may be the frame pointer, and no other register is left: the sixth
// argument comes from memory by way of the stack (a push computes its
// operand's address before it moves esp), and ebp is restored at once.
[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  long r;
  asm volatile(
      "push %[f]\n\t"
      "push %%ebp\n\t"
      "mov 4(%%esp), %%ebp\n\t"
      "int $0x80\n\t"
      "pop %%ebp\n\t"
      "add $4, %%esp"
      : "=a"(r)
      : "a"(n), "b"(a), "c"(b), "d"(c), "S"(d), "D"(e), [f] "g"(f)
      : "memory");
  return r;
}

}  // namespace prog::arch

// The kernel leaves esp pointing at argc. Clear the frame pointer; pass that
// pointer and the load bias (this code's address, from the call, plus a
// link-time distance) to the relocator on the stack, and what it gives back
// to the driver; call with esp 16-byte aligned, as the ABI wants at a call.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start\n"                                                     \
      ".type _start, @function\n"                                            \
      "_start:\n"                                                            \
      "  xor %ebp, %ebp\n"                                                   \
      "  mov %esp, %eax\n"                                                   \
      "  call 1f\n"                                                          \
      "1:\n"                                                                 \
      "  pop %ecx\n"                                                         \
      "  add $__ehdr_start - 1b, %ecx\n"                                     \
      "  and $-16, %esp\n"                                                   \
      "  sub $8, %esp\n"                                                     \
      "  push %ecx\n"                                                        \
      "  push %eax\n"                                                        \
      "  call prog_relocate\n"                                               \
      "  add $16, %esp\n"                                                    \
      "  sub $12, %esp\n"                                                    \
      "  push %eax\n"                                                        \
      "  call " driver "\n"                                                  \
      "  hlt\n"                                                              \
      ".size _start, . - _start\n")
// clang-format on
