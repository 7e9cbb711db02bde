// The system-call floor: for the same input, the same system calls as
// main (the announcement's three writes, the open, one read per record
// until the end, the close, three writes per listing line, the exit) and no
// other work. The listing is always the same line of zeros.
#include "system.hpp"

namespace prog {

namespace {

constexpr char OPENING_1[] = "\x1b[36mOpening '";
constexpr char OPENING_2[] = "'...\x1b[0m\n";
constexpr char LINE[] = "0x0000000000000000\n";

constexpr u64 BUFFER_SIZE = 4096;
char buffer[BUFFER_SIZE];

u64 length(const char* text) {
  u64 n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

u64 decimal(const char* text) {
  u64 value = 0;
  for (; *text != '\0'; ++text) value = value * 10 + (*text & 0x0F);
  return value;
}

}  // namespace

[[noreturn, gnu::used, gnu::externally_visible]] void _start(u64* sp) {
  if (sp[0] != 3) exit(1);
  char** argv = reinterpret_cast<char**>(sp + 1);
  write(STDOUT, OPENING_1, sizeof OPENING_1 - 1);
  write(STDOUT, argv[1], length(argv[1]));
  write(STDOUT, OPENING_2, sizeof OPENING_2 - 1);

  long fd = open(argv[1], OPEN_RDONLY, 0);
  u64 alignment = decimal(argv[2]);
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
