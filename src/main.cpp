#include "main.hpp"

#include "console.hpp"
#include "memory.hpp"

namespace prog {

static usize block_entries(const pair_stack& stack) {
  return static_cast<usize>(stack.end - stack.base);
}

// What is still mapped of the current block, from its header up.
static void free_mapped(const pair_stack& stack) {
  free(stack.base,
       static_cast<usize>(stack.mapped - stack.base) * sizeof(line_pair));
}

// Out of line: inlined, it costs the push's loop registers on every record.
[[gnu::noinline]] void pair_stack_grow(pair_stack& stack) {
  // Twice the block before: on a 32-bit machine the address space runs out
  // before the doubling could wrap, but the size is checked all the same.
  usize entries = stack.base ? 2 * block_entries(stack) : PAIR_STACK_FIRST;
  auto* block =
      static_cast<line_pair*>(malloc(size_times<sizeof(line_pair)>(entries)));
  block[0] = {reinterpret_cast<usize>(stack.base), pair_stack_depth(stack)};
  stack.base = block;
  stack.top = block + 1;
  stack.end = block + entries;
  stack.mapped = stack.end;
}

// The current block is empty: give it back and go on with the full one
// below, half its size and all of it mapped.
void pair_stack_shrink(pair_stack& stack) {
  usize entries = block_entries(stack);
  auto* below =
      reinterpret_cast<line_pair*>(static_cast<usize>(stack.base[0].left));
  free_mapped(stack);
  stack.base = below;
  stack.end = below + entries / 2;
  stack.top = stack.end;
  stack.mapped = stack.end;
}

// The whole pages above the top hold no pair any more. Blocks are whole
// pages of the machine's size, so the first of them starts at the top
// rounded up to a page: a give-back anywhere else would be refused.
static void give_back_above_top(pair_stack& stack) {
  usize top = reinterpret_cast<usize>(stack.top);
  auto* keep =
      reinterpret_cast<line_pair*>((top + page_size - 1) & ~(page_size - 1));
  if (keep >= stack.mapped) return;
  free(keep, static_cast<usize>(stack.mapped - keep) * sizeof(line_pair));
  stack.mapped = keep;
}

pair_span pair_stack_take(pair_stack& stack) {
  // What the last take handed out lies above the top: an emptied block goes
  // back whole, else the pages of it that hold no pair.
  if (stack.top == stack.base + 1)
    pair_stack_shrink(stack);
  else
    give_back_above_top(stack);
  line_pair* bottom = stack.base + 1;
  if (static_cast<usize>(stack.top - bottom) > PAIR_STACK_TAKE)
    bottom = stack.top - PAIR_STACK_TAKE;
  pair_span span{bottom, stack.top};
  stack.top = bottom;
  return span;
}

void pair_stack_free(pair_stack& stack) {
  if (stack.base) free_mapped(stack);
  stack = {};
}

int open_file(const char* path) {
  print(MSG_FOPENING_1, MSG_FOPENING_1_LEN);
  just_print_null(path);
  print(MSG_FOPENING_2, MSG_FOPENING_2_LEN);
  long fd = open(path, OPEN_RDONLY_LARGE, 0);
  // Descriptor 0 is refused too: standard input was closed, not our file.
  if (fd <= 0) errmsg(ERRMSG_FOPEN, ERRMSG_FOPEN_LEN);
  return static_cast<int>(fd);
}

// `got` stays below `alignment` until it equals it: no sum can wrap.
bool read_rest(int fd, char* buffer, usize alignment, long r) {
  if (r == 0) return false;
  usize got = 0;
  for (;;) {
    if (r <= 0) errmsg(ERRMSG_UNFULLREAD, ERRMSG_UNFULLREAD_LEN);
    got += static_cast<usize>(r);
    if (got == alignment) return true;
    r = read(fd, buffer + got, read_count(alignment - got));
  }
}

void read_loop(run_state& state) {
  usize length = size_from(state.alignment);
  state.line_buffer = static_cast<char*>(malloc(length));
  usize first = read_count(length);
  while (read_full_aligned(state.input_fd, state.line_buffer, length, first))
    pair_stack_push(state.pairs, line_parser(state.line_buffer, length));
  close(state.input_fd);
  free(state.line_buffer, length);
}

void deint_loop(run_state& state) {
  pair_stack& stack = state.pairs;
  // n pairs of 16 bytes are held in memory, so 8 × n fits a word.
  usize n = pair_stack_depth(stack);
  state.column_bytes = n * sizeof(u64);
  state.left_column = static_cast<u64*>(malloc(state.column_bytes));
  state.right_column = static_cast<u64*>(malloc(state.column_bytes));
  // The k-th pair popped is line n - k: the columns end up in file order.
  // A take at a time, so that the pops within it check no boundary, and the
  // stack gives its pages back as the columns fill.
  for (usize i = n; i != 0;) {
    pair_span span = pair_stack_take(stack);
    for (const line_pair* pair = span.end; pair != span.begin;) {
      --pair;
      --i;
      state.left_column[i] = pair->left;
      state.right_column[i] = pair->right;
    }
  }
  pair_stack_free(stack);
}

void ensure_l(const run_state& state) {
  usize n = state.column_bytes / sizeof(u64);
  for (usize i = 0; i < n; ++i) {
    ptos(state.left_column[i]);
    print_ptos();
  }
}

void keep_from_initial_stack(const initial_stack& st) {
  page_size = st.page_size;
  arch::use_kernel_entry(st.kernel_entry);
}

void _start(usize* sp) {
  const initial_stack st = read_initial_stack(sp);
  keep_from_initial_stack(st);
  if (st.argc != 3) errmsg(ERRMSG_NOARG, ERRMSG_NOARG_LEN);
  // No transparent huge pages (Debian's kernels make them of every large
  // private mapping): a block's last huge page would be held whole, 2 or 4
  // MiB past the pairs it holds. Refused by kernels before 3.15: no matter.
  prctl(PRCTL_THP_DISABLE, 1);

  run_state state{};
  state.input_fd = open_file(st.argv[1]);
  state.alignment = stoi(10, st.argv[2]);
  read_loop(state);
  deint_loop(state);
  ensure_l(state);
  _exit(0);
}

}  // namespace prog
