// Compiled, never run, where no C library exists for the machine (n32,
// riscv32, sparc32): the layer's call numbers and flags against the
// kernel's own headers, which the cross compiler has, in place of the unit
// tests' arch.call_numbers_are_the_machines and
// arch.flags_are_the_machines. A wrong number fails this compile.
#include <asm/unistd.h>
#include <linux/fcntl.h>
#include <linux/mman.h>
#include <linux/prctl.h>

#include "system.hpp"

namespace arch = prog::arch;

static_assert(arch::NR_read == __NR_read);
static_assert(arch::NR_write == __NR_write);
static_assert(arch::NR_close == __NR_close);
// mmap2 where the layer chose it (a 32-bit machine; riscv32 has no other).
#if defined(__NR_mmap) && defined(__NR_mmap2)
static_assert(arch::NR_mmap == __NR_mmap || arch::NR_mmap == __NR_mmap2);
#elif defined(__NR_mmap2)
static_assert(arch::NR_mmap == __NR_mmap2);
#else
static_assert(arch::NR_mmap == __NR_mmap);
#endif
static_assert(arch::NR_munmap == __NR_munmap);
static_assert(arch::NR_mprotect == __NR_mprotect);
static_assert(arch::NR_prctl == __NR_prctl);
static_assert(arch::NR_exit_group == __NR_exit_group);
static_assert(arch::NR_openat == __NR_openat);
static_assert(prog::OPEN_RDONLY == O_RDONLY);
static_assert(prog::OPEN_RDWR == O_RDWR);
static_assert(prog::OPEN_AT_CWD == AT_FDCWD);
static_assert(prog::MMAP_PROT_RW == (PROT_READ | PROT_WRITE));
static_assert(prog::MMAP_PRIVATE == MAP_PRIVATE);
static_assert(prog::PRCTL_THP_DISABLE == PR_SET_THP_DISABLE);
// 0 where every open is large (a 64-bit machine).
#if __SIZEOF_POINTER__ == 8
static_assert(arch::OPEN_LARGEFILE == 0);
#else
static_assert(arch::OPEN_LARGEFILE == O_LARGEFILE);
#endif
