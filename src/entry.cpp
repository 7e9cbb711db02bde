// The ELF entry: the architecture's stub, handing the initial stack to
// prog::_start(usize*), which main.hpp names "prog_start".
#include "arch.hpp"

ARCH_ENTRY_STUB("prog_start");
