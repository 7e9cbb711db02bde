#include "console.hpp"

namespace prog {

constinit char ptos_str[PTOS_DIGITS] = {};

void print_rest(const char* bytes, u64 length, long written) {
  for (;;) {
    if (written <= 0) errmsg(ERRMSG_WRITE, ERRMSG_WRITE_LEN);
    bytes += written;
    length -= static_cast<u64>(written);
    if (length == 0) return;
    written = write(STDOUT, bytes, length);
  }
}

// An empty span is no piece: nothing to write, nothing to fail.
void just_print(const char* bytes, u64 length) {
  if (length != 0) print(bytes, length);
}

void just_print_null(const char* text) {
  u64 length = 0;
  while (text[length] != '\0') ++length;
  just_print(text, length);
}

void _exit(int status) { exit(status); }

void errmsg(const char* message, u64 length) {
  print_fd(STDERR, message, length);
  _exit(1);
}

void nullify_ptros_ptr() {
  for (u64 i = 0; i < PTOS_DIGITS; ++i) ptos_str[i] = '0';
}

void ptos(u64 value) {
  nullify_ptros_ptr();
  char* at = ptos_str + PTOS_DIGITS;
  do {
    u64 d = value % 16;
    value /= 16;
    *--at = static_cast<char>(d < 10 ? '0' + d : '0' + d + 7);
  } while (value != 0);
}

}  // namespace prog
