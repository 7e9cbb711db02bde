#include "main.hpp"

#include "console.hpp"
#include "memory.hpp"

namespace prog {

void pair_stack_grow(pair_stack& stack) {
  u64 capacity = stack.capacity ? stack.capacity * 2 : PAIR_STACK_FIRST;
  auto* entries =
      static_cast<line_pair*>(malloc(capacity * sizeof(line_pair)));
  for (u64 i = 0; i < stack.depth; ++i) entries[i] = stack.entries[i];
  free(stack.entries, stack.capacity * sizeof(line_pair));
  stack.entries = entries;
  stack.capacity = capacity;
}

int open_file(const char* path) {
  print(MSG_FOPENING_1, MSG_FOPENING_1_LEN);
  just_print_null(path);
  print(MSG_FOPENING_2, MSG_FOPENING_2_LEN);
  long fd = open(path, OPEN_RDONLY, 0);
  // Descriptor 0 is refused too: standard input was closed, not our file.
  if (fd <= 0) errmsg(ERRMSG_FOPEN, ERRMSG_FOPEN_LEN);
  return static_cast<int>(fd);
}

bool read_full_aligned(int fd, char* buffer, u64 alignment) {
  u64 got = 0;
  for (;;) {
    long r = read(fd, buffer + got, alignment - got);
    if (r == 0 && got == 0) return false;
    if (r <= 0) errmsg(ERRMSG_UNFULLREAD, ERRMSG_UNFULLREAD_LEN);
    got += static_cast<u64>(r);
    if (got == alignment) return true;
  }
}

void read_loop(run_state& state) {
  state.line_buffer = static_cast<char*>(malloc(state.alignment));
  while (read_full_aligned(state.input_fd, state.line_buffer,
                           state.alignment))
    pair_stack_push(state.pairs,
                    line_parser(state.line_buffer, state.alignment));
  close(state.input_fd);
  free(state.line_buffer, state.alignment);
}

void deint_loop(run_state& state) {
  u64 n = state.pairs.depth;
  state.column_bytes = n * sizeof(u64);
  state.left_column = static_cast<u64*>(malloc(state.column_bytes));
  state.right_column = static_cast<u64*>(malloc(state.column_bytes));
  // The k-th pair popped is line n - k: the columns end up in file order.
  while (state.pairs.depth != 0) {
    line_pair pair = pair_stack_pop(state.pairs);
    state.left_column[state.pairs.depth] = pair.left;
    state.right_column[state.pairs.depth] = pair.right;
  }
}

void ensure_l(const run_state& state) {
  u64 n = state.column_bytes / sizeof(u64);
  for (u64 i = 0; i < n; ++i) {
    ptos(state.left_column[i]);
    print_ptos();
  }
}

void _start(u64* sp) {
  u64 argc = sp[0];
  char** argv = reinterpret_cast<char**>(sp + 1);
  if (argc != 3) errmsg(ERRMSG_NOARG, ERRMSG_NOARG_LEN);

  run_state state{};
  state.input_fd = open_file(argv[1]);
  state.alignment = stoi(10, argv[2]);
  read_loop(state);
  deint_loop(state);
  ensure_l(state);
  _exit(0);
}

}  // namespace prog
