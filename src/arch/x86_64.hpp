// x86_64 Linux: the system call, its numbers and the entry stub are
// x86_64_syscall.hpp's, shared with x32.
#pragma once

namespace prog::arch {

inline constexpr long NR_ABI_BIT = 0;  // the 64-bit ABI's own numbers

}  // namespace prog::arch

#include "x86_64_syscall.hpp"
