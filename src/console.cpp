#include "console.hpp"

namespace prog {

constinit char ptos_str[PTOS_DIGITS] = {};

void print_rest(const char* bytes, usize length, long written) {
  for (;;) {
    if (written <= 0) errmsg(ERRMSG_WRITE, ERRMSG_WRITE_LEN);
    bytes += written;
    length -= static_cast<usize>(written);
    if (length == 0) return;
    written = write(STDOUT, bytes, length);
  }
}

// An empty span is no piece: nothing to write, nothing to fail.
void just_print(const char* bytes, usize length) {
  if (length != 0) print(bytes, length);
}

void just_print_null(const char* text) {
  usize length = 0;
  while (text[length] != '\0') ++length;
  just_print(text, length);
}

void _exit(int status) { exit(status); }

void errmsg(const char* message, usize length) {
  print_fd(STDERR, message, length);
  _exit(1);
}

void nullify_ptros_ptr() {
  for (usize i = 0; i < PTOS_DIGITS; ++i) ptos_str[i] = '0';
}

namespace {

// The two digits of every byte value, the high one first.
struct hex_pairs {
  char digits[256][2];
};

constexpr char hex_digit(u64 d) {
  return static_cast<char>(d < 10 ? '0' + d : '0' + d + 7);
}

constexpr hex_pairs make_hex_pairs() {
  hex_pairs t{};
  for (usize b = 0; b < 256; ++b) {
    t.digits[b][0] = hex_digit(b / 16);
    t.digits[b][1] = hex_digit(b % 16);
  }
  return t;
}

constexpr hex_pairs HEX_PAIRS = make_hex_pairs();

}  // namespace

// From the last digit towards the first, a byte (two digits) a step, until
// the value is spent; the digits not reached keep their '0'.
void ptos(u64 value) {
  nullify_ptros_ptr();
  char* at = ptos_str + PTOS_DIGITS;
  do {
    at -= 2;
    __builtin_memcpy(at, HEX_PAIRS.digits[value & 0xFF], 2);
    value >>= 8;
  } while (value != 0);
}

}  // namespace prog
