// Picks the one architecture file; nothing else in the program knows it.
#pragma once

namespace prog::arch {

// What the program's own relocator (reloc.cpp) applies, each entry against
// symbol 0 only: the link leaves nothing else, or the build fails
// (cmake/check_static.sh). Each file names its machine's.
struct relocs {
  // Types that store the load bias plus the addend (REL: plus the word in
  // place); 0 is unused.
  unsigned relative[2];
  // A type that fills a function descriptor with the bias plus the addend
  // and the bias plus DT_PLTGOT; 0 for none.
  unsigned descriptor = 0;
  // The GOT's local entries (DT_MIPS_LOCAL_GOTNO from DT_PLTGOT) get the
  // bias too.
  bool mips_local_got = false;
  // r_info as n64 lays it out: a 32-bit symbol, then one byte for each of
  // three types, the first type last (taken as the three types together,
  // the first in the low byte, as readelf shows them).
  bool mips64_info = false;
};

// Each file's syscall_impl is always inlined, so that the relocator's one
// system call is no call at any optimisation level.

}  // namespace prog::arch

#if defined(__x86_64__) && defined(__ILP32__)
#include "arch/x32.hpp"
#elif defined(__x86_64__)
#include "arch/x86_64.hpp"
#elif defined(__aarch64__)
#include "arch/aarch64.hpp"
#elif defined(__riscv) && __riscv_xlen == 64
#include "arch/riscv64.hpp"
#elif defined(__riscv) && __riscv_xlen == 32
#include "arch/riscv32.hpp"
#elif defined(__loongarch__) && __loongarch_grlen == 64
#include "arch/loongarch64.hpp"
#elif defined(__powerpc64__) && defined(_CALL_ELF) && _CALL_ELF == 2
#include "arch/ppc64le.hpp"
#elif defined(__powerpc64__)
#include "arch/ppc64.hpp"
#elif defined(__powerpc__)
#include "arch/powerpc.hpp"
#elif defined(__s390x__)
#include "arch/s390x.hpp"
#elif defined(__s390__)
#include "arch/s390.hpp"
#elif defined(__i386__)
#include "arch/i386.hpp"
#elif defined(__arm__) && defined(__ARM_EABI__)
#include "arch/arm.hpp"
#elif defined(__mips__) && (_MIPS_SIM == _ABI64 || _MIPS_SIM == _ABIN32)
#include "arch/mips64.hpp"
#elif defined(__mips__) && _MIPS_SIM == _ABIO32
#include "arch/mips.hpp"
#elif defined(__m68k__)
#include "arch/m68k.hpp"
#elif defined(__sparc__) && defined(__arch64__)
#include "arch/sparc64.hpp"
#elif defined(__sparc__)
#include "arch/sparc32.hpp"
#elif defined(__sh__) && defined(__SH4__) && defined(__LITTLE_ENDIAN__)
#include "arch/sh4.hpp"
#elif defined(__alpha__)
#include "arch/alpha.hpp"
#elif defined(__hppa__) && !defined(__LP64__)
#include "arch/hppa.hpp"
#else
#error "no system-call layer for this architecture"
#endif

// What a machine's file may leave out: a qualified name (arch::NAME) is the
// file's own where it declares one, else found through the using directive.
namespace prog::arch_fallback {

// The auxiliary vector's type whose value is the kernel's own entry for
// system calls, where the layer enters through one; 0 (AT_NULL, never a
// pair's type) where it does not.
inline constexpr __SIZE_TYPE__ AUXV_KERNEL_ENTRY = 0;

// The layer takes that value (0: the vector has none) once the program is
// relocated.
inline void use_kernel_entry(__SIZE_TYPE__) {}

// A system call of code that runs before the program is relocated (the
// relocator's): the layer's own where nothing of it needs relocating.
template <class... Args>
[[gnu::always_inline]] inline long syscall_unrelocated(long n, Args... a) {
  return arch::syscall_impl(n, a...);
}

}  // namespace prog::arch_fallback

namespace prog::arch {
using namespace arch_fallback;
}  // namespace prog::arch
