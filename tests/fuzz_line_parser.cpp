// libFuzzer: the fuzzer's bytes are one record, alignment = size, in a heap
// block of exactly that size so that AddressSanitizer catches any read past
// it. The pair, the NULs left behind and the malformed verdict are checked
// against the plain formulation; stoi against the digit sum of a
// NUL-terminated copy.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "parse.hpp"
#include "reference_parse.hpp"

namespace {
struct malformed_record {};
}  // namespace

// The run would end here; the fuzzer goes on with the next input instead.
namespace prog {
void errmsg(const char*, u64) { throw malformed_record{}; }
}  // namespace prog

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  auto want = reference::parse(bytes);
  std::unique_ptr<char[]> record(new char[size]);
  std::memcpy(record.get(), data, size);
  try {
    prog::line_pair got = prog::line_parser(record.get(), size);
    if (!want || got.left != want->left || got.right != want->right)
      std::abort();
    std::string left_behind = bytes;
    left_behind[want->space] = '\0';
    left_behind[want->line_feed] = '\0';
    if (std::memcmp(record.get(), left_behind.data(), size) != 0) std::abort();
  } catch (const malformed_record&) {
    if (want) std::abort();
  }

  if (prog::stoi(10, bytes.c_str()) != reference::digits(bytes, 0, size))
    std::abort();
  return 0;
}
