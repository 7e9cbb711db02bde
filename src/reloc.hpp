// The program's own relocations, applied at entry: nothing else would
// apply them, and code that reads a GOT or TOC slot before they are applied
// reads a link-time address. Every entry stub calls prog_relocate before
// anything else; until it has relocated it touches nothing but its
// arguments, the program's own image and its stack: no global, no string,
// no switch table, no call (tests/reloc_calls_nothing.sh shows it of its
// object).
#pragma once

#include "system.hpp"

namespace prog {

// `sp` is the initial stack (its auxiliary vector gives the page size),
// `bias` the load bias: the run-time address of __ehdr_start, whose
// link-time address is 0. Finds the dynamic section from the program
// headers and applies what it holds by the machine's rules
// (arch::RELOCS); where it applied anything, makes PT_GNU_RELRO read-only
// with one mprotect. Gives `sp` back, for the stub to hand to the driver.
PROG_CALLED_FROM_ASM usize* relocate(usize* sp,
                                     usize bias) asm("prog_relocate");

// The same under any machine's rules, for the unit tests.
usize* relocate_by(const arch::relocs& rules, usize* sp, usize bias);

}  // namespace prog
