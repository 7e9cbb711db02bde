// x32 Linux (x86_64 with 32-bit longs and pointers): the system call, its
// numbers and the entry stub are x86_64's (x86_64_syscall.hpp), each number
// with the bit that asks the kernel for the x32 ABI. Its initial stack has
// 4-byte slots, as its words are.
#pragma once

namespace prog::arch {

inline constexpr long NR_ABI_BIT = 0x40000000;  // __X32_SYSCALL_BIT

}  // namespace prog::arch

#include "x86_64_syscall.hpp"
