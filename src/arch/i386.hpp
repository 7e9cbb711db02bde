// i386 Linux: the way into the kernel, the call numbers, the entry stub.
// Number in eax, arguments in ebx, ecx, edx, esi, edi, ebp; result in eax;
// every other register preserved. Through the vDSO's entry where the kernel
// names one, else `int $0x80`.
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

// The kernel's entry, __kernel_vsyscall in the vDSO, as the auxiliary
// vector names it (AT_SYSINFO): it enters by the CPU's fast instruction
// (sysenter, or syscall on AMD), with the registers of `int $0x80`, and
// keeps every register but eax as that does, for several times less.
inline constexpr __SIZE_TYPE__ AUXV_KERNEL_ENTRY = 32;  // AT_SYSINFO

// The same contract through `int $0x80`: the entry until the driver has
// read the vector, and where the vector names none. g++ at -O0 begins even
// a naked function of a position-independent build by loading the GOT's
// address into eax, the call's number; optimising, it does not. (clang++
// never does, and knows no such attribute.)
#ifdef __clang__
#define PROG_NAKED_AS_WRITTEN
#else
#define PROG_NAKED_AS_WRITTEN gnu::optimize("O1")
#endif
[[gnu::naked, PROG_NAKED_AS_WRITTEN]] inline void int80_entry() {
  asm("int $0x80\n\t"  // the system call eax names
      "ret");          // back to the call, eax the result
}

using kernel_entry_type = void (*)();
// A data word the relocator relocates (R_386_RELATIVE): read only after it.
inline constinit kernel_entry_type kernel_entry = int80_entry;

inline void use_kernel_entry(__SIZE_TYPE__ entry) {
  kernel_entry =
      entry != 0 ? reinterpret_cast<kernel_entry_type>(entry) : int80_entry;
}

// The call pushes its return address below esp, and the entry its own
// words below that: the ABI keeps nothing there. The entry's address comes
// in a register or from memory ("rm"); `call *` reads it before it moves
// esp.
[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  long r;
  asm volatile("call *%[entry]"
               : "=a"(r)
               : "a"(n), "b"(a), [entry] "rm"(kernel_entry)
               : "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  long r;
  asm volatile("call *%[entry]"
               : "=a"(r)
               : "a"(n), "b"(a), "c"(b), [entry] "rm"(kernel_entry)
               : "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  long r;
  asm volatile("call *%[entry]"
               : "=a"(r)
               : "a"(n), "b"(a), "c"(b), "d"(c), [entry] "rm"(kernel_entry)
               : "memory");
  return r;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  long r;
  asm volatile("call *%[entry]"
               : "=a"(r)
               : "a"(n), "b"(a), "c"(b), "d"(c),
                 "S"(d), [entry] "rm"(kernel_entry)
               : "memory");
  return r;
}

// ebp may be the frame pointer and is the sixth argument's register, and no
// other register is left for the entry. So ebx first points at three words
// on the stack (the first argument, the sixth, the entry): a register,
// which no push moves, where a memory operand could be relative to esp.
[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  long words[3] = {a, f, reinterpret_cast<long>(kernel_entry)};
  long* p = words;
  long r;
  asm volatile(
      "push %%ebp\n\t"           // kept, to be restored at once
      "push 8(%%ebx)\n\t"        // the entry, where the call can reach it
      "mov 4(%%ebx), %%ebp\n\t"  // the sixth argument
      "mov (%%ebx), %%ebx\n\t"   // the first
      "call *(%%esp)\n\t"        // the entry: eax the result, the rest kept
      "add $4, %%esp\n\t"        // the entry's word dropped
      "pop %%ebp"                // ebp as it was
      : "=a"(r), "+b"(p)
      : "a"(n), "c"(b), "d"(c), "S"(d), "D"(e)
      : "memory");
  return r;
}

// The relocator's call (mprotect) runs before kernel_entry is relocated and
// may read no data, so it enters by `int $0x80` itself: once a run, if at
// all.
[[gnu::always_inline]] inline long syscall_unrelocated(long n, long a, long b,
                                                       long c) {
  long r;
  asm volatile("int $0x80"
               : "=a"(r)
               : "a"(n), "b"(a), "c"(b), "d"(c)
               : "memory");
  return r;
}

}  // namespace prog::arch

// The kernel leaves esp pointing at argc, every other register undefined.
// The relocator and the driver take their arguments on the stack, and the
// ABI wants esp 16-byte aligned at each call.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                \
  asm(".text\n"                                                                \
      ".global _start\n"                                                       \
      ".type _start, @function\n"                                              \
      "_start:\n"                                                              \
      "  xor %ebp, %ebp\n"               /* no frame: backtraces end here */   \
      "  mov %esp, %eax\n"               /* the initial stack, at argc */      \
      "  call 1f\n"                      /* pushes where 1 runs */             \
      "1:\n"                                                                   \
      "  pop %ecx\n"                     /* and takes it into ecx */           \
      "  add $__ehdr_start - 1b, %ecx\n" /* to the image's start: the bias */  \
      "  and $-16, %esp\n"               /* 16-byte aligned, below argc */     \
      "  sub $8, %esp\n"                 /* so that 2 pushes keep it so */     \
      "  push %ecx\n"                    /* relocate's 2nd argument: bias */   \
      "  push %eax\n"                    /* its 1st: the initial stack */      \
      "  call prog_relocate\n"           /* gives the stack back in eax */     \
      "  add $16, %esp\n"                /* its arguments and padding off */   \
      "  sub $12, %esp\n"                /* so that 1 push keeps it so */      \
      "  push %eax\n"                    /* the driver's one argument */       \
      "  call " driver "\n"              /* the run: it never returns */       \
      "  hlt\n"                          /* a fault, should it return */       \
      ".size _start, . - _start\n")
// clang-format on
