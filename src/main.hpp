// The run driver: arguments, input file, reading stage, listing stage.
#pragma once

#include "initial_stack.hpp"
#include "parse.hpp"
#include "system.hpp"

namespace prog {

// Last in, first out, in blocks that double in size: a push never copies, a
// pop that empties a block gives it back, and a take (the pops of a drain,
// a run of pairs at a time) gives back the pages it has emptied. Each
// block's first entry is its header: `left` the block below, `right` the
// number of pairs held below. The depth is counted from the blocks; there is
// no counter to keep.
struct pair_stack {
  line_pair* top;     // next free entry of the current block
  line_pair* base;    // the current block's header
  line_pair* end;     // one past the current block's last entry
  line_pair* mapped;  // one past its last mapped entry: `end` until a take
};

// First block: 64 KiB of pairs, so small inputs make one block. Blocks and
// takes are whole multiples of 64 KiB, so of any page size up to that.
inline constexpr usize PAIR_STACK_FIRST = 4096;

// A take hands out at most 1 MiB of pairs: the most that a drain holds
// twice, on the stack and in what the pairs were copied into, for one
// munmap a MiB.
inline constexpr usize PAIR_STACK_TAKE = 65536;

struct pair_span {
  const line_pair* begin;
  const line_pair* end;
};

struct run_state {
  int input_fd;
  u64 alignment;
  char* line_buffer;
  pair_stack pairs;
  usize column_bytes;
  u64* left_column;
  u64* right_column;
};

inline usize pair_stack_depth(const pair_stack& stack) {
  if (!stack.base) return 0;
  return static_cast<usize>(stack.base[0].right) +
         static_cast<usize>(stack.top - stack.base - 1);
}

void pair_stack_grow(pair_stack& stack);
void pair_stack_shrink(pair_stack& stack);

inline void pair_stack_push(pair_stack& stack, line_pair pair) {
  if (stack.top == stack.end) [[unlikely]]
    pair_stack_grow(stack);
  *stack.top++ = pair;
}

// The stack must not be empty.
inline line_pair pair_stack_pop(pair_stack& stack) {
  if (stack.top == stack.base + 1) [[unlikely]]
    pair_stack_shrink(stack);
  return *--stack.top;
}

// The topmost pairs of the current block, at most PAIR_STACK_TAKE, popped at
// once; `end - 1` was the top. They stay readable until the next take, which
// first gives back the pages they lay in. The stack must not be empty, and
// after a take it takes no more pushes: the pages above its top are gone.
pair_span pair_stack_take(pair_stack& stack);

// Gives back the last block of an empty stack.
void pair_stack_free(pair_stack& stack);

// Announces and opens the input; gives a descriptor greater than 0.
int open_file(const char* path);

// What follows a read that gave `r` bytes, not a whole record: false at the
// end of input (r is 0); more reads for the rest of the record after a short
// one (true once it is whole); the end of input inside a record, or a read
// error, ends the run.
bool read_rest(int fd, char* buffer, usize alignment, long r);

// The most one read may ask for: Linux hands out at most this much at once,
// and a 32-bit kernel refuses a count of 2^31 or more (a negative size).
inline constexpr usize READ_MAX = 0x7ffff000;
inline usize read_count(usize n) { return n < READ_MAX ? n : READ_MAX; }

// Fills `buffer` with one whole record of `alignment` bytes: true, or false
// at the end of input. A regular file gives it in one read, unless it is
// larger than one read may be. `first` is read_count(alignment), counted
// once by the caller so that the loop pays nothing for it.
inline bool read_full_aligned(int fd, char* buffer, usize alignment,
                              usize first) {
  long r = read(fd, buffer, first);
  if (static_cast<usize>(r) == alignment && alignment != 0) [[likely]]
    return true;
  return read_rest(fd, buffer, alignment, r);
}

void read_loop(run_state& state);
void deint_loop(run_state& state);
void ensure_l(const run_state& state);

// What the run keeps of its initial stack: the page size, for the
// allocator, and the kernel's entry, for the system-call layer.
void keep_from_initial_stack(const initial_stack& st);

// The run itself; `sp` is the initial stack: argc, then argv, each a word.
// Named for the architecture's entry stub, whatever the word's type.
[[noreturn]] PROG_CALLED_FROM_ASM void _start(usize* sp) asm("prog_start");

}  // namespace prog
