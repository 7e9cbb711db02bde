// The program's own C ABI routines as the unit tests call them, renamed
// (tests/abi_routines.cpp): declared once, where the definitions meet the
// declarations, so that the two cannot drift apart.
#pragma once

#include "system.hpp"

extern "C" {
void* prog_memcpy(void* dst, const void* src, prog::usize n);
void* prog_memmove(void* dst, const void* src, prog::usize n);
void* prog_memset(void* dst, int c, prog::usize n);
int prog_memcmp(const void* a, const void* b, prog::usize n);
int prog_ctzdi2(prog::u64 x);
prog::u64 prog_bswapdi2(prog::u64 x);
prog::u64 prog_lshrdi3(prog::u64 x, int n);
prog::u64 prog_ashldi3(prog::u64 x, int n);
unsigned prog_aeabi_uidiv(unsigned n, unsigned d);
int prog_aeabi_idiv(int n, int d);
}
