#include "memory.hpp"

#include "console.hpp"

namespace prog {

constinit usize page_size = PAGE_DEFAULT;

void out_of_memory() { errmsg(ERRMSG_MALLOC, ERRMSG_MALLOC_LEN); }

void* malloc(usize size) {
  if (size == 0) return nullptr;
  // The mapping is whole pages: a size that would wrap when rounded up to
  // one can't be mapped.
  if (size > ~usize(0) - (page_size - 1)) out_of_memory();

  long fd = open(ZERO_DEV, OPEN_RDWR, 0);
  if (fd < 0) out_of_memory();
  long addr =
      mmap(nullptr, size, MMAP_PROT_RW, MMAP_PRIVATE, static_cast<int>(fd), 0);
  // The mapping holds its own reference to the device.
  close(static_cast<int>(fd));
  if (is_error(addr)) out_of_memory();
  return reinterpret_cast<void*>(addr);
}

void free(void* region, usize size) {
  if (size != 0) munmap(region, size);
}

}  // namespace prog
