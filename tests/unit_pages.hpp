// The machine's pages, as the kernel gives them (8 KiB under qemu-sparc64,
// 64 KiB on ppc64el's kernel), for the tests of what is mapped.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "memory.hpp"

namespace unit {

inline prog::usize machine_page() {
  return static_cast<prog::usize>(sysconf(_SC_PAGESIZE));
}

// A kernel of large pages maps, unmaps and answers mincore in whole ones.
inline bool mapped(const void* p) {
  unsigned char v;
  auto page = reinterpret_cast<std::uintptr_t>(p) & ~(machine_page() - 1);
  return mincore(reinterpret_cast<void*>(page), 1, &v) == 0;
}

}  // namespace unit
