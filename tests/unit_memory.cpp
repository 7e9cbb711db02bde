#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "memory.hpp"
#include "unit_pages.hpp"

namespace {

using prog::u64;
using prog::usize;

using unit::mapped;

// The machine's page, which the program takes from the kernel at entry.
[[maybe_unused]] const bool page_set = [] {
  prog::page_size = unit::machine_page();
  return true;
}();

int lowest_free_fd() {
  int fd = open("/dev/null", O_RDONLY);
  close(fd);
  return fd;
}

TEST(malloc, regions_are_zero_filled_writable_pages) {
  for (usize size : {usize(1), usize(4096), usize(10000), usize(1) << 20}) {
    auto* p = static_cast<unsigned char*>(prog::malloc(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<usize>(p) % 4096, 0u);
    usize nonzero = 0;
    for (usize i = 0; i < size; ++i) nonzero += p[i] != 0;
    EXPECT_EQ(nonzero, 0u) << size;
    p[0] = p[size - 1] = 0xFF;
    prog::free(p, size);
  }
}

TEST(malloc, free_unmaps_every_page) {
  usize size = 3 * 4096 + 1;
  auto* p = static_cast<char*>(prog::malloc(size));
  for (usize off = 0; off < size; off += 4096) ASSERT_TRUE(mapped(p + off));
  prog::free(p, size);
  for (usize off = 0; off < size; off += 4096) EXPECT_FALSE(mapped(p + off));
}

TEST(malloc, leaves_no_descriptor_open) {
  int before = lowest_free_fd();
  void* p = prog::malloc(100);
  EXPECT_EQ(lowest_free_fd(), before);
  prog::free(p, 100);
}

TEST(malloc, zero_bytes_is_an_empty_region) {
  void* p = prog::malloc(0);
  prog::free(p, 0);  // nothing to unmap, nothing fails
  SUCCEED();
}

using mallocDeathTest = testing::Test;

constexpr char OUT_OF_MEMORY[] =
    "^\x1b\\[1;31mError allocating memory\x1b\\[0m\n$";

TEST(mallocDeathTest, sizes_that_cant_be_mapped_end_the_run) {
  // The last one passes the rounding and is refused by the kernel.
  std::vector<usize> sizes = {~usize(0), ~usize(0) - 4094, ~usize(0) - 4095};
  if (sizeof(usize) == 8) sizes.push_back((~usize(0) >> 2) + 1);  // 2^62
  for (usize size : sizes)
    EXPECT_EXIT(prog::malloc(size), testing::ExitedWithCode(1), OUT_OF_MEMORY)
        << size;
}

// Rounded up to a larger page, a size near the top of the word wraps too.
TEST(mallocDeathTest, the_page_size_bounds_what_can_be_asked) {
  EXPECT_EXIT(
      {
        prog::page_size = 65536;
        prog::malloc(~usize(0) - 65534);
      },
      testing::ExitedWithCode(1), OUT_OF_MEMORY);
}

// A number as a size: what fits the machine's word passes unchanged, what
// does not ends the run; on a 64-bit machine every number fits.
TEST(size_from, numbers_that_fit_the_word_and_numbers_that_do_not) {
  const bool word64 = sizeof(usize) == 8;
  struct {
    u64 n;
    bool fits;
  } cases[] = {
      {0, true},
      {4294967295u, true},           // 2^32 - 1
      {u64(1) << 32, word64},        // 2^32
      {(u64(1) << 32) + 8, word64},  // cut to 32 bits it would be 8
      {~u64(0), word64},             // 2^64 - 1
  };
  for (const auto& c : cases) {
    if (c.fits)
      EXPECT_EQ(u64(prog::size_from(c.n)), c.n);
    else
      EXPECT_EXIT(prog::size_from(c.n), testing::ExitedWithCode(1),
                  OUT_OF_MEMORY)
          << c.n;
  }
}

TEST(size_times, products_that_fit_and_one_that_wraps) {
  EXPECT_EQ(prog::size_times<16>(0), 0u);
  EXPECT_EQ(prog::size_times<16>(4096), 65536u);
  EXPECT_EQ(prog::size_times<16>(~usize(0) / 16), ~usize(0) / 16 * 16);
  EXPECT_EXIT(prog::size_times<16>(~usize(0) / 16 + 1),
              testing::ExitedWithCode(1), OUT_OF_MEMORY);
  // A size that does not divide the word's range: the last count that fits
  // leaves a remainder below it.
  EXPECT_EQ(prog::size_times<24>(~usize(0) / 24), ~usize(0) / 24 * 24);
  EXPECT_EXIT(prog::size_times<24>(~usize(0) / 24 + 1),
              testing::ExitedWithCode(1), OUT_OF_MEMORY);
}

}  // namespace
