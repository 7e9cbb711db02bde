#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "memory.hpp"

namespace {

using prog::u64;

bool mapped(void* page) {
  unsigned char v;
  return mincore(page, 1, &v) == 0;
}

int lowest_free_fd() {
  int fd = open("/dev/null", O_RDONLY);
  close(fd);
  return fd;
}

TEST(malloc, regions_are_zero_filled_writable_pages) {
  for (u64 size : {u64(1), u64(4096), u64(10000), u64(1) << 20}) {
    auto* p = static_cast<unsigned char*>(prog::malloc(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<u64>(p) % 4096, 0u);
    u64 nonzero = 0;
    for (u64 i = 0; i < size; ++i) nonzero += p[i] != 0;
    EXPECT_EQ(nonzero, 0u) << size;
    p[0] = p[size - 1] = 0xFF;
    prog::free(p, size);
  }
}

TEST(malloc, free_unmaps_every_page) {
  u64 size = 3 * 4096 + 1;
  auto* p = static_cast<char*>(prog::malloc(size));
  for (u64 off = 0; off < size; off += 4096) ASSERT_TRUE(mapped(p + off));
  prog::free(p, size);
  for (u64 off = 0; off < size; off += 4096) EXPECT_FALSE(mapped(p + off));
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

TEST(mallocDeathTest, sizes_that_cant_be_mapped_end_the_run) {
  for (u64 size : {~u64(0), ~u64(0) - 4094, u64(1) << 62}) {
    EXPECT_EXIT(prog::malloc(size), testing::ExitedWithCode(1),
                "^\x1b\\[1;31mError allocating memory\x1b\\[0m\n$")
        << size;
  }
}

}  // namespace
