#include "parse.hpp"

#include "console.hpp"

namespace prog {

u64 stoi(u64 base, const char* text) {
  u64 value = 0;
  for (; *text != '\0'; ++text)
    value = value * base + (static_cast<u8>(*text) & 0x0F);
  return value;
}

namespace {

constexpr u64 LANES_01 = 0x0101010101010101;
constexpr u64 LANES_80 = 0x8080808080808080;
constexpr u64 SPACES = 0x20 * LANES_01;
// x & 0xDF is 0 for a space or a NUL and for nothing else.
constexpr u64 SPACE_OR_NUL = 0xDF * LANES_01;
// x & 0xF5 is 0 for a line feed or a NUL (and for 0x02 and 0x08, which the
// byte check after the scan sends to the byte-wise path).
constexpr u64 LF_OR_NUL = 0xF5 * LANES_01;

[[noreturn]] void malformed() { errmsg(ERRMSG_BADLINE, ERRMSG_BADLINE_LEN); }

// 8 bytes as one word, the first byte in the lowest lane whatever the
// machine's byte order: the word scans below rely on it.
u64 load8(const char* p) {
  u64 v;
  __builtin_memcpy(&v, p, sizeof v);
  if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
    v = __builtin_bswap64(v);
  return v;
}

// The high bit of each lane that is 0. Lanes above the lowest zero lane may
// be flagged wrongly (a borrow), never the lowest one: only the first hit
// counts.
u64 zero_lanes(u64 x) { return (x - LANES_01) & ~x & LANES_80; }

// Bit offset (8 × lane) of the first lane flagged in `mask`, which is not 0.
u64 first_lane_bit(u64 mask) {
  return static_cast<unsigned>(__builtin_ctzll(mask)) & ~7u;
}

// 8 record bytes from `off` (< length, length >= 8); near the end of the
// record the missing lanes read as 0.
u64 window(const char* record, usize length, usize off) {
  if (off + 8 <= length) return load8(record + off);
  return load8(record + length - 8) >> (8 * (off + 8 - length));
}

u8 lane_at_bit(u64 word, u64 bit) { return static_cast<u8>(word >> bit); }

// The value of the up to 8 digits in the top lanes of `word` (first digit
// lowest), the low lanes 0. Each digit is its byte's low four bits, 0 to 15:
// pairs stay below 166, quads below 16666, eights below 2^32, so no lane
// overflows and the result equals the digit-by-digit sum.
u64 word_digits(u64 word) {
  word = ((word & (0x0F * LANES_01)) * (10 * 256 + 1)) >> 8;
  word = ((word & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
  return ((word & 0x0000FFFF0000FFFF) * (10000 * (u64(1) << 32) + 1)) >> 32;
}

// The record byte by byte: any layout, and the malformed ones.
line_pair parse_bytes(char* line_buffer, usize length) {
  // Offset 0 belongs to the first field even when it is a space.
  usize s = 1;
  while (s < length && line_buffer[s] != ' ') ++s;
  if (s >= length) malformed();
  line_buffer[s] = '\0';

  usize t = s + 1;
  while (t < length && line_buffer[t] == ' ') ++t;
  if (t >= length) malformed();

  // The second field's first byte belongs to it even when it is a line feed.
  usize e = t + 1;
  while (e < length && line_buffer[e] != '\n') ++e;
  if (e >= length) malformed();
  line_buffer[e] = '\0';

  return {stoi(10, line_buffer), stoi(10, line_buffer + t)};
}

}  // namespace

// Eight bytes at a time when the first field is shorter than 8 bytes, the
// separator, the second field and its line feed fit in the next 8, and
// neither field holds a NUL; anything else goes byte by byte. Both ways give
// the same pair and leave the same NULs.
line_pair line_parser(char* line_buffer, usize length) {
  if (length < 9) return parse_bytes(line_buffer, length);

  // First field: lanes 0 to s-1, ended by the first space or NUL at lane s.
  // The lowest flagged lane is exact; lane 0 (where a space is the field's
  // own) and a NUL first (bit 5 tells it from a space) go byte by byte.
  u64 w0 = load8(line_buffer);
  u64 stops = zero_lanes(w0 & SPACE_OR_NUL);
  if (stops == 0) return parse_bytes(line_buffer, length);
  u64 s_bit = first_lane_bit(stops);
  if (s_bit == 0 || ((w0 >> (s_bit + 5)) & 1) == 0)
    return parse_bytes(line_buffer, length);
  usize s = static_cast<usize>(s_bit / 8);

  // From s+1 (< length, as length > 8): the rest of the separator, then the
  // second field up to the first line feed or NUL, lane k. No space is
  // flagged, so lane k is the field's first non-space byte, or a later one.
  // It must be a later one (the first byte belongs to the field even when
  // it is a line feed, and a NUL there ends it at once), and a line feed;
  // anything else goes byte by byte. The spaces before the field are digits
  // 0: lanes 0 to k-1 convert as they stand, moved to the top.
  u64 w1 = window(line_buffer, length, s + 1);
  u64 ends = zero_lanes(w1 & LF_OR_NUL);
  if (ends == 0) return parse_bytes(line_buffer, length);
  u64 k_bit = first_lane_bit(ends);
  if (k_bit == 0 || lane_at_bit(w1, k_bit) != '\n')
    return parse_bytes(line_buffer, length);
  u64 field = w1 << (64 - k_bit);
  if (field == SPACES << (64 - k_bit)) return parse_bytes(line_buffer, length);

  line_buffer[s] = '\0';
  line_buffer[s + 1 + static_cast<usize>(k_bit / 8)] = '\0';
  return {word_digits(w0 << (64 - s_bit)), word_digits(field)};
}

}  // namespace prog
