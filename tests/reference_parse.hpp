// A second, deliberately plain formulation of a record's layout and value,
// for checking the parser: the fields found by index, then the digits
// summed with their powers of ten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace reference {

struct record {
  std::uint64_t left, right;
  std::size_t space, line_feed;  // where the parser leaves its NULs
};

// Digit by digit, each byte's low four bits times its power of ten, up to
// the first NUL or `end`, wrapping modulo 2^64.
inline std::uint64_t digits(const std::string& bytes, std::size_t begin,
                            std::size_t end) {
  std::size_t stop = begin;
  while (stop < end && bytes[stop] != '\0') ++stop;
  std::uint64_t sum = 0, power = 1;
  for (std::size_t i = stop; i-- > begin;) {
    sum += (static_cast<unsigned char>(bytes[i]) & 0x0F) * power;
    power *= 10;
  }
  return sum;
}

// Empty when the record is malformed.
inline std::optional<record> parse(const std::string& bytes) {
  std::size_t space = bytes.find(' ', 1);
  if (space == std::string::npos) return std::nullopt;
  std::size_t second = bytes.find_first_not_of(' ', space);
  if (second == std::string::npos) return std::nullopt;
  std::size_t line_feed = bytes.find('\n', second + 1);
  if (line_feed == std::string::npos) return std::nullopt;
  return record{digits(bytes, 0, space), digits(bytes, second, line_feed),
                space, line_feed};
}

}  // namespace reference
