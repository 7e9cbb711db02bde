#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "abi_routines.hpp"

namespace {

using prog::u64;

std::vector<unsigned char> ramp(size_t n) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7 + 1);
  return v;
}

TEST(abi, copy_and_set_any_length) {
  for (size_t n : {0, 1, 7, 8, 9, 63, 4097}) {
    auto src = ramp(n);
    std::vector<unsigned char> dst(n + 2, 0xEE);
    EXPECT_EQ(prog_memcpy(dst.data() + 1, src.data(), n), dst.data() + 1);
    EXPECT_TRUE(std::equal(src.begin(), src.end(), dst.begin() + 1)) << n;
    EXPECT_EQ(dst[0], 0xEE);
    EXPECT_EQ(dst[n + 1], 0xEE);  // nothing written past the end

    EXPECT_EQ(prog_memset(dst.data() + 1, 0x1A5, n), dst.data() + 1);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(dst[i + 1], 0xA5);  // low byte
    EXPECT_EQ(dst[n + 1], 0xEE);
  }
}

// Every overlap of a 16-byte span with its copy, either way, against the C
// library's memmove.
TEST(abi, move_with_every_overlap) {
  for (size_t from = 0; from < 32; ++from)
    for (size_t to = 0; to < 32; ++to) {
      auto want = ramp(48), got = ramp(48);
      std::memmove(want.data() + to, want.data() + from, 16);
      prog_memmove(got.data() + to, got.data() + from, 16);
      ASSERT_EQ(got, want) << from << " to " << to;
    }
}

TEST(abi, compare_as_unsigned_bytes) {
  struct {
    const char* a;
    const char* b;
    size_t n;
    int sign;
  } cases[] = {
      {"", "", 0, 0},          {"abc", "abd", 2, 0},   {"abc", "abd", 3, -1},
      {"abd", "abc", 3, 1},    {"\x80", "\x7f", 1, 1},  // unsigned: 0x80 > 0x7F
      {"a\0b", "a\0c", 3, -1},                          // goes past a NUL
  };
  for (const auto& c : cases) {
    int r = prog_memcmp(c.a, c.b, c.n);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b << " " << c.n;
  }
}

TEST(abi, trailing_zeros_of_every_single_bit_and_more) {
  for (int b = 0; b < 64; ++b) {
    EXPECT_EQ(prog_ctzdi2(u64(1) << b), b);
    EXPECT_EQ(prog_ctzdi2(~u64(0) << b), b);
    EXPECT_EQ(prog_ctzdi2((u64(1) << b) | (u64(1) << 63)), b);
  }
}

// Each byte to its mirrored lane, one at a time (so that a byte moved to the
// wrong lane shows), and words whose lanes all differ.
TEST(abi, byte_swap_mirrors_every_lane) {
  for (int lane = 0; lane < 8; ++lane)
    for (u64 byte : {u64(0x01), u64(0x80), u64(0xFF)})
      EXPECT_EQ(prog_bswapdi2(byte << (8 * lane)), byte << (8 * (7 - lane)))
          << lane << " " << byte;
  EXPECT_EQ(prog_bswapdi2(0x0123456789ABCDEF), u64(0xEFCDAB8967452301));
  EXPECT_EQ(prog_bswapdi2(0x8000000000000001), u64(0x0100000000000080));
  EXPECT_EQ(prog_bswapdi2(~u64(0)), ~u64(0));
}

// Every count, on words whose halves differ and whose top and bottom bits
// are set, against the compiler's own shift.
TEST(abi, shifts_by_every_count) {
  for (u64 x : {u64(0x8123456789ABCDEF), ~u64(0), u64(1), u64(1) << 63})
    for (int n = 0; n < 64; ++n) {
      EXPECT_EQ(prog_lshrdi3(x, n), x >> n) << std::hex << x << " >> " << n;
      EXPECT_EQ(prog_ashldi3(x, n), x << n) << std::hex << x << " << " << n;
    }
}

// Every sign and size of dividend and divisor, the top bits set, divisors
// of 2^31 and more (where the remainder carries out) and the quotient's
// every bit, against the compiler's own division.
TEST(abi, divisions_against_the_compilers) {
  std::vector<unsigned> values = {
      0,          1,          2,          3,          7,
      10,         16,         0x7FFFFFFF, 0x80000000, 0x80000001,
      0xFFFFFFFE, 0xFFFFFFFF, 0x12345678, 0x9ABCDEF0};
  for (int b = 0; b < 32; ++b) values.push_back((1u << b) | 1u);
  for (unsigned n : values)
    for (unsigned d : values) {
      if (d == 0) continue;
      volatile unsigned vn = n, vd = d;  // divided at run time
      ASSERT_EQ(prog_aeabi_uidiv(n, d), vn / vd) << n << " / " << d;
      int sn = static_cast<int>(n), sd = static_cast<int>(d);
      if (sn == INT_MIN && sd == -1) {
        EXPECT_EQ(prog_aeabi_idiv(sn, sd), INT_MIN);
        continue;
      }
      volatile int vsn = sn, vsd = sd;
      ASSERT_EQ(prog_aeabi_idiv(sn, sd), vsn / vsd) << sn << " / " << sd;
    }
}

}  // namespace
