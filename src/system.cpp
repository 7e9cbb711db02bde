#include "system.hpp"

namespace prog {

// openat relative to the working directory is open on every architecture.
long open(const char* path, long flags, long mode) {
  return arch::syscall_impl(arch::NR_openat, OPEN_AT_CWD,
                            reinterpret_cast<long>(path), flags, mode);
}

long close(int fd) { return arch::syscall_impl(arch::NR_close, fd); }

// Where mmap takes its six arguments as a block in memory, the one
// argument is the block's address.
long mmap(void* addr, usize length, long prot, long flags, int fd,
          long offset) {
  long a = reinterpret_cast<long>(addr), n = static_cast<long>(length);
  long args[6] = {a, n, prot, flags, fd, offset};
  if constexpr (arch::MMAP_ARGUMENT_BLOCK)
    return arch::syscall_impl(arch::NR_mmap, reinterpret_cast<long>(args));
  return arch::syscall_impl(arch::NR_mmap, args[0], args[1], args[2], args[3],
                            args[4], args[5]);
}

long munmap(void* addr, usize length) {
  return arch::syscall_impl(arch::NR_munmap, reinterpret_cast<long>(addr),
                            static_cast<long>(length));
}

// The options that take one argument want the other three 0 (and a sixth
// register 0: the layers have no five-argument call).
long prctl(long option, long arg) {
  return arch::syscall_impl(arch::NR_prctl, option, arg, 0, 0, 0, 0);
}

// exit_group: the whole process ends, not only the calling thread.
void exit(int status) {
  for (;;) arch::syscall_impl(arch::NR_exit_group, status);
}

}  // namespace prog
