// The run driver: arguments, input file, reading stage, listing stage.
#pragma once

#include "parse.hpp"
#include "system.hpp"

namespace prog {

// Last in, first out; grows by doubling, so a push costs amortised O(1).
struct pair_stack {
  line_pair* entries;
  u64 depth;
  u64 capacity;  // in entries
};

// First capacity: 64 KiB of pairs, so small inputs never grow.
inline constexpr u64 PAIR_STACK_FIRST = 4096;

struct run_state {
  int input_fd;
  u64 alignment;
  char* line_buffer;
  pair_stack pairs;
  u64 column_bytes;
  u64* left_column;
  u64* right_column;
};

void pair_stack_grow(pair_stack& stack);

inline void pair_stack_push(pair_stack& stack, line_pair pair) {
  if (stack.depth == stack.capacity) [[unlikely]]
    pair_stack_grow(stack);
  stack.entries[stack.depth++] = pair;
}

inline line_pair pair_stack_pop(pair_stack& stack) {
  return stack.entries[--stack.depth];
}

// Announces and opens the input; gives a descriptor greater than 0.
int open_file(const char* path);

// Fills `buffer` with one whole record of `alignment` bytes: true, or false
// at the end of input. A short read is followed by another for the rest; the
// end of input inside a record, or a read error, ends the run.
bool read_full_aligned(int fd, char* buffer, u64 alignment);

void read_loop(run_state& state);
void deint_loop(run_state& state);
void ensure_l(const run_state& state);

// The run itself; `sp` is the initial stack: argc, then argv.
[[noreturn]] void _start(u64* sp);

}  // namespace prog
