// The program's own memcpy, memmove, memset, memcmp, __ctzdi2, __bswapdi2,
// __lshrdi3, __ashldi3, __aeabi_uidiv and __aeabi_idiv, renamed so that they
// stand beside the C library's (and, on ARM, the compiler's run-time) in
// the unit tests, and built as the program builds them. An object of their
// own: its code is theirs alone (tests/abi_calls_nothing.sh reads it), and
// GoogleTest's header is compiled once, with the tests (tests/unit_abi.cpp).
#include "abi_routines.hpp"

#define memcpy prog_memcpy
#define memmove prog_memmove
#define memset prog_memset
#define memcmp prog_memcmp
#define __ctzdi2 prog_ctzdi2
#define __bswapdi2 prog_bswapdi2
#define __lshrdi3 prog_lshrdi3
#define __ashldi3 prog_ashldi3
#define __aeabi_uidiv prog_aeabi_uidiv
#define __aeabi_idiv prog_aeabi_idiv
#include "abi.cpp"
