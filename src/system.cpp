#include "system.hpp"

namespace prog {

// openat relative to the working directory is open on every architecture.
long open(const char* path, long flags, long mode) {
  return arch::syscall_impl(arch::NR_openat, OPEN_AT_CWD,
                            reinterpret_cast<long>(path), flags, mode);
}

long close(int fd) { return arch::syscall_impl(arch::NR_close, fd); }

long mmap(void* addr, u64 length, long prot, long flags, int fd,
          long offset) {
  return arch::syscall_impl(arch::NR_mmap, reinterpret_cast<long>(addr),
                            static_cast<long>(length), prot, flags, fd,
                            offset);
}

long munmap(void* addr, u64 length) {
  return arch::syscall_impl(arch::NR_munmap, reinterpret_cast<long>(addr),
                            static_cast<long>(length));
}

// exit_group: the whole process ends, not only the calling thread.
void exit(int status) {
  for (;;) arch::syscall_impl(arch::NR_exit_group, status);
}

}  // namespace prog
