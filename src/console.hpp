// Console output: counted writes, the fixed texts, the failure exit and the
// hexadecimal listing line.
#pragma once

#include "system.hpp"

namespace prog {

// A fixed text and its length, counted by the compiler; written by length,
// never with its terminating NUL. Each source has its own (not inline): an
// inline text is a weak symbol, and 32-bit ARM code at -O0 reaches a weak
// symbol through a GOT entry that no loader would relocate.
#define PROG_TEXT(name, text)   \
  constexpr char name[] = text; \
  inline constexpr usize name##_LEN = sizeof(name) - 1

PROG_TEXT(MSG_FOPENING_1, "\x1b[36mOpening '");
PROG_TEXT(MSG_FOPENING_2, "'...\x1b[0m\n");
PROG_TEXT(ERRMSG_NOARG,
          "\x1b[1;31mProper arguments not provided:\n"
          "  Usage: ./main <input path> <alignemnt>\x1b[0m\n");
PROG_TEXT(ERRMSG_FOPEN, "\x1b[1;31mError opening\x1b[0m\n");
PROG_TEXT(ERRMSG_MALLOC, "\x1b[1;31mError allocating memory\x1b[0m\n");
PROG_TEXT(ERRMSG_UNFULLREAD,
          "\x1b[1;31mRead an unaligned ammount of bytes\x1b[0m\n");
PROG_TEXT(ERRMSG_BADLINE, "\x1b[1;31mMalformed aligned line\x1b[0m\n");
PROG_TEXT(ERRMSG_WRITE, "\x1b[1;31mError writing output\x1b[0m\n");
PROG_TEXT(PTR_0X, "0x");
PROG_TEXT(NEWLINE, "\n");

// One write, unchecked: what goes to standard error has nowhere else to go.
inline void print_fd(int fd, const char* bytes, usize length) {
  write(fd, bytes, length);
}

// The rest of a piece after a short or failed write to standard output.
void print_rest(const char* bytes, usize length, long written);

// One write of the piece to standard output; a short write goes on with the
// rest, a failed one ends the run.
inline void print(const char* bytes, usize length) {
  long r = write(STDOUT, bytes, length);
  if (static_cast<usize>(r) != length) [[unlikely]]
    print_rest(bytes, length, r);
}

void just_print(const char* bytes, usize length);
void just_print_null(const char* text);

[[noreturn]] void _exit(int status);
[[noreturn]] void errmsg(const char* message, usize length);

// Digits of the last number rendered by ptos, most significant first.
inline constexpr usize PTOS_DIGITS = 16;
extern char ptos_str[PTOS_DIGITS];

void nullify_ptros_ptr();
void ptos(u64 value);

inline void print_newline() { print(NEWLINE, NEWLINE_LEN); }

inline void print_ptos() {
  print(PTR_0X, PTR_0X_LEN);
  print(ptos_str, PTOS_DIGITS);
  print_newline();
}

}  // namespace prog
