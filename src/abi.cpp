// What a compiler may call on its own in a freestanding program: struct
// copies, zeroing, and __builtin_memcpy where it is not expanded inline; a
// count of trailing zeros where the machine has no instruction for it. The
// C ABI's names, so the only code outside the program's namespace. Built
// with loop-pattern recognition off, or these loops would become calls to
// themselves; `used` keeps them through link-time optimisation, whose own
// code generation may be the first to call them.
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
// very builtin. `x` is not 0.
[[gnu::used]] int __ctzdi2(u64 x) {
  constexpr int STEPS[] = {32, 16, 8, 4, 2, 1};
  int n = 0;
  for (int bits : STEPS) {
    u64 low = (u64(1) << bits) - 1;
    if ((x & low) == 0) {
      n += bits;
      x >>= bits;
    }
  }
  return n;
}

}  // extern "C"
