#include "parse.hpp"

#include "console.hpp"

namespace prog {

u64 stoi(u64 base, const char* text) {
  u64 value = 0;
  for (; *text != '\0'; ++text)
    value = value * base + (static_cast<u8>(*text) & 0x0F);
  return value;
}

[[noreturn]] static void malformed() {
  errmsg(ERRMSG_BADLINE, ERRMSG_BADLINE_LEN);
}

line_pair line_parser(char* line_buffer, u64 length) {
  // Offset 0 belongs to the first field even when it is a space.
  u64 s = 1;
  while (s < length && line_buffer[s] != ' ') ++s;
  if (s >= length) malformed();
  line_buffer[s] = '\0';

  u64 t = s + 1;
  while (t < length && line_buffer[t] == ' ') ++t;
  if (t >= length) malformed();

  // The second field's first byte belongs to it even when it is a line feed.
  u64 e = t + 1;
  while (e < length && line_buffer[e] != '\n') ++e;
  if (e >= length) malformed();
  line_buffer[e] = '\0';

  return {stoi(10, line_buffer), stoi(10, line_buffer + t)};
}

}  // namespace prog
