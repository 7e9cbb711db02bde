// 31-bit s390 Linux (big-endian), as a 64-bit kernel's compat layer runs
// it: the open flag and the entry stub; the system call and its numbers
// are s390x's (s390_svc.hpp), with 32-bit words and 31-bit addresses.
#pragma once

#include "s390_svc.hpp"

namespace prog::arch {

// Without it the kernel refuses a 32-bit program a file of 2 GiB or more.
inline constexpr long OPEN_LARGEFILE = 0100000;

}  // namespace prog::arch

// The kernel leaves r15 pointing at argc, each slot of the initial stack 4
// bytes. The relocator comes first; the driver never returns. The load bias
// is where __ehdr_start lies: it is linked at 0. The 31-bit ABI's frame
// starts with a 96-byte register save area, its back chain a word.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                           \
  asm(".text\n"                                                                           \
      ".global _start\n"                                                                  \
      ".type _start, @function\n"                                                         \
      "_start:\n"                                                                         \
      "  lr %r2, %r15\n"               /* the 1st argument: argc's address */             \
      "  larl %r3, __ehdr_start\n"     /* 2nd: the load bias, PC-relative */              \
      "  lhi %r0, -8\n"                /* a mask (ESA mode has no nill) */                \
      "  nr %r15, %r0\n"               /* sp aligned down to 8 bytes, as the ABI asks */  \
      "  ahi %r15, -96\n"              /* the register save area every callee may use, */ \
      "  xc 0(4, %r15), 0(%r15)\n"     /* its back chain zero: backtraces end here */     \
      "  lhi %r11, 0\n"                /* no frame pointer */                             \
      "  brasl %r14, prog_relocate\n"  /* argc's address back in r2 */                    \
      "  brasl %r14, " driver "\n"     /* its one argument; never returns */              \
      "  .word 0\n"                    /* an invalid instruction if it ever returned */   \
      ".size _start, . - _start\n")
// clang-format on
