// s390x Linux (big-endian): the entry stub; the system call and its
// numbers are s390_svc.hpp's, shared with 31-bit s390.
#pragma once

#include "s390_svc.hpp"

namespace prog::arch {

inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel

}  // namespace prog::arch

// The kernel leaves r15 pointing at argc. The relocator comes first; the driver
// never returns. The load bias is where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                          \
  asm(".text\n"                                                                          \
      ".global _start\n"                                                                 \
      ".type _start, @function\n"                                                        \
      "_start:\n"                                                                        \
      "  lgr %r2, %r15\n"             /* the 1st argument: argc's address */             \
      "  larl %r3, __ehdr_start\n"    /* 2nd: the load bias, PC-relative */              \
      "  nill %r15, 0xfff0\n"         /* sp aligned down to 16 bytes */                  \
      "  aghi %r15, -160\n"           /* the register save area every callee may use, */ \
      "  xc 0(8, %r15), 0(%r15)\n"    /* its back chain zero: backtraces end here */     \
      "  lghi %r11, 0\n"              /* no frame pointer */                             \
      "  brasl %r14, prog_relocate\n" /* argc's address back in r2 */                    \
      "  brasl %r14, " driver "\n"    /* its one argument; never returns */              \
      "  .word 0\n"                   /* an invalid instruction if it ever returned */   \
      ".size _start, . - _start\n")
// clang-format on
