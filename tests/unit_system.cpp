#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "system.hpp"

namespace {

namespace arch = prog::arch;
using prog::usize;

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

// The kernel's entry: the type the layer reads is the one that names it
// here (i386's AT_SYSINFO), and none where the kernel names none.
TEST(arch, kernel_entry_is_the_machines) {
  if (getauxval(AT_SYSINFO) != 0)
    EXPECT_EQ(arch::AUXV_KERNEL_ENTRY, usize(AT_SYSINFO));
  else
    EXPECT_EQ(arch::AUXV_KERNEL_ENTRY, 0u);
}

#if defined(__i386__)
// Stand-ins for the kernel's entry, each giving back one register.
[[gnu::naked, PROG_NAKED_AS_WRITTEN]] void echo_eax() { asm("ret"); }
[[gnu::naked, PROG_NAKED_AS_WRITTEN]] void echo_ebx() {
  asm("mov %ebx, %eax\n\tret");
}
[[gnu::naked, PROG_NAKED_AS_WRITTEN]] void echo_ecx() {
  asm("mov %ecx, %eax\n\tret");
}
[[gnu::naked, PROG_NAKED_AS_WRITTEN]] void echo_edx() {
  asm("mov %edx, %eax\n\tret");
}
[[gnu::naked, PROG_NAKED_AS_WRITTEN]] void echo_esi() {
  asm("mov %esi, %eax\n\tret");
}
[[gnu::naked, PROG_NAKED_AS_WRITTEN]] void echo_edi() {
  asm("mov %edi, %eax\n\tret");
}
[[gnu::naked, PROG_NAKED_AS_WRITTEN]] void echo_ebp() {
  asm("mov %ebp, %eax\n\tret");
}

// Every arity enters through the entry it was given, each argument in its
// register: the number in eax, then ebx, ecx, edx, esi, edi, ebp.
TEST(kernel_entry, each_argument_in_its_register) {
  void (*const echoes[])() = {echo_eax, echo_ebx, echo_ecx, echo_edx,
                              echo_esi, echo_edi, echo_ebp};
  constexpr long N = 0x5a;
  struct {
    int arity;
    long (*call)();
  } calls[] = {
      {1, [] { return arch::syscall_impl(N, 11); }},
      {2, [] { return arch::syscall_impl(N, 11, 22); }},
      {3, [] { return arch::syscall_impl(N, 11, 22, 33); }},
      {4, [] { return arch::syscall_impl(N, 11, 22, 33, 44); }},
      // (no five-argument call: the layers have none)
      {6, [] { return arch::syscall_impl(N, 11, 22, 33, 44, 55, 66); }},
  };
  for (const auto& c : calls) {
    for (int reg = 0; reg <= c.arity; ++reg) {
      arch::use_kernel_entry(reinterpret_cast<usize>(echoes[reg]));
      long r = c.call();
      arch::use_kernel_entry(0);
      EXPECT_EQ(r, reg == 0 ? N : 11 * reg)
          << c.arity << " arguments, register " << reg;
    }
  }
}
#endif

// Through each entry the kernel may be reached by (on i386 the vDSO's and
// `int $0x80`), the calls the program makes do what they say; the sixth
// argument (mmap's offset) reaches the kernel too, which the vDSO's fast
// path reads from the user stack.
TEST(kernel_entry, the_kernel_through_each) {
  std::vector<usize> entries = {0};  // the layer's own
  if (getauxval(AT_SYSINFO) != 0) entries.push_back(getauxval(AT_SYSINFO));
  const usize page = static_cast<usize>(sysconf(_SC_PAGESIZE));
  char path[] = "/tmp/unit_entry_XXXXXX";
  int file = mkstemp(path);
  ASSERT_GE(file, 0);
  unlink(path);
  std::vector<char> bytes(2 * page, 'a');
  std::fill(bytes.begin() + page, bytes.end(), 'b');
  ASSERT_EQ(::write(file, bytes.data(), bytes.size()), ssize_t(bytes.size()));
#ifdef SYS_mmap2
  const long second = arch::NR_mmap == SYS_mmap2 ? long(page / 4096) : page;
#else
  const long second = static_cast<long>(page);
#endif
  for (usize entry : entries) {
    arch::use_kernel_entry(entry);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    long w = prog::write(fds[1], "xyz", 3);
    char got[4] = {};
    long r = prog::read(fds[0], got, sizeof got);
    long m =
        prog::mmap(nullptr, page, PROT_READ, prog::MMAP_PRIVATE, file, second);
    long c = prog::close(fds[0]);
    long bad = prog::close(fds[0]);
    arch::use_kernel_entry(0);
    ::close(fds[1]);
    EXPECT_EQ(w, 3) << std::hex << entry;
    EXPECT_EQ(r, 3) << std::hex << entry;
    EXPECT_EQ(std::string(got), "xyz") << std::hex << entry;
    EXPECT_EQ(c, 0) << std::hex << entry;
    EXPECT_EQ(bad, -EBADF) << std::hex << entry;
    ASSERT_FALSE(prog::is_error(m)) << m << " " << std::hex << entry;
    const char* mapped = reinterpret_cast<const char*>(m);
    EXPECT_EQ(mapped[0], 'b');
    EXPECT_EQ(mapped[page - 1], 'b');
    EXPECT_EQ(prog::munmap(const_cast<char*>(mapped), page), 0);
  }
  ::close(file);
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
