#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <algorithm>
#include <vector>

#include "system.hpp"

namespace {

namespace arch = prog::arch;

// The architecture file's numbers against the C library's own for this
// machine: a wrong one would make another call, or none.
TEST(arch, call_numbers_are_the_machines) {
  EXPECT_EQ(arch::NR_read, SYS_read);
  EXPECT_EQ(arch::NR_write, SYS_write);
  EXPECT_EQ(arch::NR_close, SYS_close);
  EXPECT_EQ(arch::NR_munmap, SYS_munmap);
  EXPECT_EQ(arch::NR_mprotect, SYS_mprotect);
  EXPECT_EQ(arch::NR_prctl, SYS_prctl);
  EXPECT_EQ(arch::NR_exit_group, SYS_exit_group);
  EXPECT_EQ(arch::NR_openat, SYS_openat);
  // mmap2 where the machine has it and the layer chose it (its offset
  // counts pages, ours is 0).
  // (ARM's EABI has only mmap2.)
  const std::vector<long> mmaps = {
#ifdef SYS_mmap
      SYS_mmap,
#endif
#ifdef SYS_mmap2
      SYS_mmap2,
#endif
  };
  EXPECT_NE(std::find(mmaps.begin(), mmaps.end(), arch::NR_mmap), mmaps.end())
      << arch::NR_mmap;
}

// Under an emulator the host opens every file large, whatever the flag: the
// sparse 3 GiB file of the end-to-end table proves it only where the kernel
// runs the program itself. The value is the machine's, or 0 where every open
// is large.
TEST(arch, flags_are_the_machines) {
  if (sizeof(void*) == 8)
    EXPECT_EQ(arch::OPEN_LARGEFILE, 0);
  else
    EXPECT_EQ(arch::OPEN_LARGEFILE, O_LARGEFILE);
  EXPECT_EQ(prog::OPEN_RDONLY, O_RDONLY);
  EXPECT_EQ(prog::OPEN_RDWR, O_RDWR);
  EXPECT_EQ(prog::OPEN_AT_CWD, AT_FDCWD);
  EXPECT_EQ(prog::MMAP_PROT_RW, PROT_READ | PROT_WRITE);
  EXPECT_EQ(prog::MMAP_PRIVATE, MAP_PRIVATE);
  EXPECT_EQ(prog::PRCTL_THP_DISABLE, PR_SET_THP_DISABLE);
}

// The program's mappings are made of small pages only: a huge page would
// hold far more than the pairs in it.
TEST(prctl, turns_off_transparent_huge_pages) {
  long r = prog::prctl(prog::PRCTL_THP_DISABLE, 1);
  // qemu-user refuses options it does not know, as kernels before 3.15 do.
  if (r == -EINVAL)
    GTEST_SKIP() << "this kernel or emulator has no PR_SET_THP_DISABLE";
  ASSERT_EQ(r, 0);
  EXPECT_EQ(::prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0), 1);
  ASSERT_EQ(prog::prctl(prog::PRCTL_THP_DISABLE, 0), 0);
}

// hppa maps everything above 2 GiB, where an address is a negative word:
// only the top 4095 words are errors, whatever the sign.
TEST(system, addresses_above_2_gib_are_no_errors) {
  using prog::usize;
  const usize half = usize(1) << (8 * sizeof(usize) - 1);
  struct {
    usize r;
    bool error;
  } cases[] = {
      {0, false},
      {0x80000000u, false},       // 2 GiB
      {0xF7FFE000u, false},       // hppa's own kind
      {half, false},              // the lowest negative word
      {~usize(0) - 4095, false},  // -4096: the top page's address
      {~usize(0) - 4094, true},   // -4095
      {~usize(0), true},          // -1
  };
  for (const auto& c : cases)
    EXPECT_EQ(prog::is_error(static_cast<long>(c.r)), c.error)
        << std::hex << c.r;
  // One that the kernel hands out, where it takes the hint: 2.5 GiB.
  void* hint = reinterpret_cast<void*>(usize(0xA0000000u));
  long r = prog::mmap(hint, 4096, prog::MMAP_PROT_RW,
                      prog::MMAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_FALSE(prog::is_error(r)) << r;
  if (sizeof(usize) == 4 && r == reinterpret_cast<long>(hint)) EXPECT_LT(r, 0);
  static_cast<unsigned char*>(reinterpret_cast<void*>(r))[4095] = 1;
  EXPECT_EQ(prog::munmap(reinterpret_cast<void*>(r), 4096), 0);
}

}  // namespace
