// The ELF entry: the architecture's stub, handing the initial stack to
// prog::_start(u64*).
#include "arch.hpp"

ARCH_ENTRY_STUB("_ZN4prog6_startEPm");
