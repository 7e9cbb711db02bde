// Preloaded into qemu-user (a host library, not the program's): qemu 7.2,
// emulating pages larger than the host's (sparc64's 8 KiB on x86_64's
// 4 KiB), cuts a file mapping at the file's end, found by fstat, and the
// zero device's size is 0: every private mapping of /dev/zero fails with
// EINVAL, where a kernel maps it at any length. Here the zero device, and
// nothing else, reports a size past any mapping.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

extern "C" int fstat64(int fd, struct stat64* st) {
  using fstat_fn = int (*)(int, struct stat64*);
  static const auto real =
      reinterpret_cast<fstat_fn>(dlsym(RTLD_NEXT, "fstat64"));
  int r = real(fd, st);
  if (r == 0 && S_ISCHR(st->st_mode) && st->st_rdev == makedev(1, 5))
    st->st_size = decltype(st->st_size){1} << 62;
  return r;
}
