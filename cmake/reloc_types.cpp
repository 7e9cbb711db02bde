// Compiled to assembly by check_static.sh, never linked: the mangled name of
// `applied` spells out the relocation types this machine's relocator
// applies (arch::RELOCS), as template arguments ("Lj8E": 8).
#include "arch.hpp"

template <unsigned... Types>
struct types {};

void applied(
    types<prog::arch::RELOCS.relative[0], prog::arch::RELOCS.relative[1],
          prog::arch::RELOCS.descriptor>) {}
