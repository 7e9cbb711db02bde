// What a compiler may call on its own in a freestanding program: struct
// copies, zeroing, and __builtin_memcpy where it is not expanded inline; a
// count of trailing zeros and a byte swap where the machine has no
// instruction for them; 64-bit shifts where the word is 32 bits; 32-bit
// division where there is no divide instruction. The C ABI's names, so the
// only code outside the program's namespace. Built with loop-pattern
// recognition off, or these loops would become calls to themselves; `used`
// keeps them through link-time optimisation, whose own code generation may
// be the first to call them.
#include "system.hpp"

extern "C" {

using prog::u64;
using prog::u8;
using prog::usize;

[[gnu::used]] void* memcpy(void* dst, const void* src, usize n) {
  auto* d = static_cast<u8*>(dst);
  const auto* s = static_cast<const u8*>(src);
  for (usize i = 0; i < n; ++i) d[i] = s[i];
  return dst;
}

// Forwards when the destination lies below the source, backwards otherwise,
// so that overlapping bytes are read before they are overwritten.
[[gnu::used]] void* memmove(void* dst, const void* src, usize n) {
  auto* d = static_cast<u8*>(dst);
  const auto* s = static_cast<const u8*>(src);
  if (reinterpret_cast<usize>(d) < reinterpret_cast<usize>(s)) {
    for (usize i = 0; i < n; ++i) d[i] = s[i];
  } else {
    for (usize i = n; i != 0; --i) d[i - 1] = s[i - 1];
  }
  return dst;
}

[[gnu::used]] void* memset(void* dst, int c, usize n) {
  auto* d = static_cast<u8*>(dst);
  for (usize i = 0; i < n; ++i) d[i] = static_cast<u8>(c);
  return dst;
}

[[gnu::used]] int memcmp(const void* a, const void* b, usize n) {
  const auto* x = static_cast<const u8*>(a);
  const auto* y = static_cast<const u8*>(b);
  for (usize i = 0; i < n; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

// __builtin_ctzll on a machine without the instruction (riscv64 without
// Zbb). Six halving steps: a bit-by-bit loop could be recognised as this
// very builtin (and a table of the steps is copied in with memcpy by clang
// at -O0). The first picks a 32-bit half, the others shift that half: a
// 64-bit shift by a variable count is itself a call on a 32-bit machine
// (__lshrdi3, clang's on sparc32). `x` is not 0.
[[gnu::used]] int __ctzdi2(u64 x) {
  int n = 0;
  auto w = static_cast<unsigned>(x);
  if (w == 0) {
    w = static_cast<unsigned>(x >> 32);
    n = 32;
  }
  for (int bits = 16; bits != 0; bits >>= 1) {
    unsigned low = (1u << bits) - 1;
    if ((w & low) == 0) {
      n += bits;
      w >>= bits;
    }
  }
  return n;
}

// __builtin_bswap64 on a machine without a byte-swap instruction (sparc64):
// the big-endian word load of the parser. Halves, then quarters, then
// bytes, each by masks and shifts of the whole word: a 32-bit swap would be
// a call there too. Left out of little-endian programs, where
// nothing swaps; the hosted unit tests check it on any machine.
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ || __STDC_HOSTED__
[[gnu::used]] u64 __bswapdi2(u64 x) {
  x = (x >> 32) | (x << 32);
  x = ((x >> 16) & 0x0000FFFF0000FFFF) | ((x & 0x0000FFFF0000FFFF) << 16);
  x = ((x >> 8) & 0x00FF00FF00FF00FF) | ((x & 0x00FF00FF00FF00FF) << 8);
  return x;
}
#endif

// 64-bit shifts by a count not known at compile time, on a machine whose
// word is 32 bits and whose compiler does not expand them inline (o32 MIPS).
// Done in halves: a shift of the whole would call these very functions,
// where a shift by exactly 32 is only a move between words. 0 <= n < 64.
// Left out of 64-bit programs, where `used` would keep them for nothing;
// the hosted unit tests check them on any machine.
#if __SIZEOF_POINTER__ == 4 || __STDC_HOSTED__
[[gnu::used]] u64 __lshrdi3(u64 x, int n) {
  auto lo = static_cast<unsigned>(x), hi = static_cast<unsigned>(x >> 32);
  if (n >= 32) {
    lo = hi >> (n - 32);
    hi = 0;
  } else if (n > 0) {
    lo = (lo >> n) | (hi << (32 - n));
    hi >>= n;
  }
  return (u64(hi) << 32) | lo;
}

[[gnu::used]] u64 __ashldi3(u64 x, int n) {
  auto lo = static_cast<unsigned>(x), hi = static_cast<unsigned>(x >> 32);
  if (n >= 32) {
    hi = lo << (n - 32);
    lo = 0;
  } else if (n > 0) {
    hi = (hi << n) | (lo >> (32 - n));
    lo <<= n;
  }
  return (u64(hi) << 32) | lo;
}
#endif

// 32-bit division on ARM without a divide instruction, which clang calls at
// -O0 in ARM code even for a pointer difference or a division by a power
// of two. One bit of the quotient a step, from the top; `carry` is the bit
// the remainder shifts out when the divisor is 2^31 or more. `d` is not 0.
// Inlined into both, at -O0 too, so that neither calls anything.
#if (defined(__ARM_EABI__) && !defined(__ARM_FEATURE_IDIV)) || __STDC_HOSTED__
[[gnu::always_inline]] static inline unsigned divide_u32(unsigned n,
                                                         unsigned d) {
  unsigned q = 0, r = 0;
  for (int i = 31; i >= 0; --i) {
    bool carry = (r >> 31) != 0;
    r = (r << 1) | ((n >> i) & 1);
    if (carry || r >= d) {
      r -= d;
      q |= 1u << i;
    }
  }
  return q;
}

[[gnu::used]] unsigned __aeabi_uidiv(unsigned n, unsigned d) {
  return divide_u32(n, d);
}

// Rounds toward zero, as C does; the lowest int over -1 gives itself, as a
// divide instruction does.
[[gnu::used]] int __aeabi_idiv(int n, int d) {
  auto un = static_cast<unsigned>(n), ud = static_cast<unsigned>(d);
  unsigned q = divide_u32(n < 0 ? 0u - un : un, d < 0 ? 0u - ud : ud);
  return static_cast<int>((n < 0) != (d < 0) ? 0u - q : q);
}
#endif

}  // extern "C"
