// Text to numbers, and the layout of one aligned line.
#pragma once

#include "system.hpp"

namespace prog {

struct line_pair {
  u64 left;
  u64 right;
};

// Every byte up to the first NUL adds its low four bits as a digit; the
// arithmetic wraps modulo 2^64. Nothing is rejected.
u64 stoi(u64 base, const char* text);

// Splits the record of `length` bytes at `line_buffer` into its two numbers.
// Overwrites the separator's first space and the closing line feed with NULs.
// A malformed record ends the run; no byte outside the record is read.
line_pair line_parser(char* line_buffer, usize length);

}  // namespace prog
