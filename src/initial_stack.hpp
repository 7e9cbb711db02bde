// The stack the kernel hands the entry: argc, the argument vector and its
// null, the environment and its null, then the auxiliary vector, pairs of a
// type and a value up to the type AUXV_END. Read in one walk, by the
// relocator before anything is relocated and by the driver after: always
// inlined, it reads nothing but the stack and calls nothing.
#pragma once

#include "system.hpp"

namespace prog {

// The types, named apart from the C library's macros for the hosted tests.
inline constexpr usize AUXV_END = 0;        // AT_NULL
inline constexpr usize AUXV_PAGE_SIZE = 6;  // AT_PAGESZ
// Mappings come in whole pages of the kernel's size (AUXV_PAGE_SIZE); this one
// where the vector gives none, and until the run has read it.
inline constexpr usize PAGE_DEFAULT = 4096;

struct initial_stack {
  usize argc;
  char** argv;
  usize page_size;     // AUXV_PAGE_SIZE's, or PAGE_DEFAULT
  usize kernel_entry;  // the value of arch::AUXV_KERNEL_ENTRY, or 0
};

[[gnu::always_inline]] inline initial_stack read_initial_stack(
    const usize* sp) {
  initial_stack st;
  st.argc = sp[0];
  st.argv = reinterpret_cast<char**>(const_cast<usize*>(sp + 1));
  st.page_size = PAGE_DEFAULT;
  st.kernel_entry = 0;
  const usize* w = sp + 1 + st.argc + 1;  // past argc, argv and its null
  while (*w != 0) ++w;                    // past the environment
  // Only types are matched, never values. A type of 0 (a machine that
  // wants no entry) is AUXV_END: the loop ends before comparing it.
  for (++w; w[0] != AUXV_END; w += 2) {
    if (w[0] == AUXV_PAGE_SIZE && w[1] != 0) st.page_size = w[1];
    if (w[0] == arch::AUXV_KERNEL_ENTRY) st.kernel_entry = w[1];
  }
  return st;
}

}  // namespace prog
