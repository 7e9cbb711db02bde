// The system-call floor: for the same input, the same system calls as
// main (the announcement's three writes, the open, one read per record
// until the end, the close, three writes per listing line, the exit) and no
// other work. The listing is always the same line of zeros.
#include "console.hpp"
#include "main.hpp"
#include "parse.hpp"

namespace prog {

namespace {

constexpr char LINE[] = "0x0000000000000000\n";

constexpr u64 BUFFER_SIZE = 4096;
char buffer[BUFFER_SIZE];

}  // namespace

// The announcement and the alignment text as main makes and reads them,
// into the kernel the way main enters it.
void _start(usize* sp) {
  const initial_stack st = read_initial_stack(sp);
  arch::use_kernel_entry(st.kernel_entry);
  if (st.argc != 3) exit(1);
  char** argv = st.argv;
  print(MSG_FOPENING_1, MSG_FOPENING_1_LEN);
  just_print_null(argv[1]);
  print(MSG_FOPENING_2, MSG_FOPENING_2_LEN);

  long fd = open(argv[1], OPEN_RDONLY_LARGE, 0);
  u64 alignment = stoi(10, argv[2]);
  if (fd <= 0 || alignment == 0 || alignment > BUFFER_SIZE) exit(1);
  u64 lines = 0;
  while (read(static_cast<int>(fd), buffer, alignment) ==
         static_cast<long>(alignment))
    ++lines;
  close(static_cast<int>(fd));

  for (u64 i = 0; i < lines; ++i) {
    write(STDOUT, LINE, 2);
    write(STDOUT, LINE + 2, 16);
    write(STDOUT, LINE + 18, 1);
  }
  exit(0);
}

}  // namespace prog
