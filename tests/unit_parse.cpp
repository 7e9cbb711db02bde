#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "parse.hpp"
#include "reference_parse.hpp"

namespace {

using prog::u64;

// A copy of `bytes` that ends exactly at a page that can't be read, so that
// any read past the record faults. One mapping can hold record after record
// of up to `room` bytes (place), each ending at that page.
class guarded_record {
 public:
  explicit guarded_record(const std::string& bytes)
      : guarded_record(static_cast<u64>(bytes.size())) {
    place(bytes);
  }
  explicit guarded_record(u64 room) {
    page_ = static_cast<u64>(sysconf(_SC_PAGESIZE));
    u64 pages = (room + page_ - 1) / page_ + 1;
    map_len_ = pages * page_;
    base_ = static_cast<char*>(mmap(nullptr, map_len_, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base_ + map_len_ - page_, page_, PROT_NONE);
  }
  guarded_record(const guarded_record&) = delete;
  guarded_record& operator=(const guarded_record&) = delete;
  ~guarded_record() { munmap(base_, map_len_); }
  void place(const std::string& bytes) {
    size_ = bytes.size();
    data_ = base_ + map_len_ - page_ - size_;
    std::memcpy(data_, bytes.data(), size_);
  }
  char* data() { return data_; }
  u64 size() const { return size_; }

 private:
  u64 size_ = 0, page_, map_len_;
  char* base_;
  char* data_ = nullptr;
};

struct stoi_case {
  const char* text;
  u64 value;
};

TEST(stoi, every_byte_counts_as_a_digit) {
  const stoi_case cases[] = {
      {"", 0},
      {"0", 0},
      {"007", 7},
      {" 5", 5},   // a space is digit 0
      {"1a", 11},  // 'a' is 0x61
      {"1x", 18},
      {"abc", 123},
      {"-3", 133},  // '-' is 0x2D
      {"18446744073709551615", ~u64(0)},
      {"18446744073709551616", 0},  // 2^64 wraps
      {"18446744073709551617", 1},
      {"99999999999999999999", 7766279631452241919u},  // 10^20 - 1 mod 2^64
  };
  for (const auto& c : cases)
    EXPECT_EQ(prog::stoi(10, c.text), c.value) << '\'' << c.text << '\'';
}

TEST(stoi, other_bases) {
  EXPECT_EQ(prog::stoi(16, "ff"), 0x66u);  // 'f' adds 6: no letter digits
  EXPECT_EQ(prog::stoi(2, "1011"), 11u);
  EXPECT_EQ(prog::stoi(10, "12\00034"), 12u);  // "12", NUL, "34"
}

struct record_case {
  std::string bytes;
  u64 left, right;
};

TEST(line_parser, splits_records) {
  using namespace std::string_literals;
  const record_case cases[] = {
      {"17   42\n", 17, 42},
      {"12345   67890\n", 12345, 67890},
      {" 5 6\n", 5, 6},          // offset 0 is in the first field
      {" !5 3945\n", 15, 3945},  // '!' after a space at 0 is a digit
      {"3   4\r\n", 3, 53},      // CR is digit 13 of the second field
      {"12 345\nxx", 12, 345},   // the rest is ignored
      {"1\0002 3\n"s, 1, 3},     // the NUL ends the first conversion
      {"1 2\0009\n"s, 1, 2},     // ... and the second
      {"  7\n", 0, 7},           // first field is one space
      {"1 \n\n", 1, 10},         // a line feed can start the second field
      {"5 6\n\n\n", 5, 6},
      {"18446744073709551616 1\n", 0, 1},
      {"18446744073709551615 9223372036854775808\n", ~u64(0), u64(1) << 63},
  };
  for (const auto& c : cases) {
    guarded_record rec(c.bytes);
    prog::line_pair p = prog::line_parser(rec.data(), rec.size());
    EXPECT_EQ(p.left, c.left) << c.bytes;
    EXPECT_EQ(p.right, c.right) << c.bytes;
  }
}

TEST(line_parser, leaves_nuls_at_the_field_ends) {
  using namespace std::string_literals;
  guarded_record rec("17   42\n");
  prog::line_parser(rec.data(), rec.size());
  EXPECT_EQ(std::string(rec.data(), rec.size()), "17\0  42\0"s);
}

// Records from a small alphabet of the bytes that matter, of every length
// around one and two 8-byte words; each well-formed one must give what the
// plain formulation gives, NULs included.
TEST(line_parser, agrees_with_the_plain_formulation) {
  static const char alphabet[] = {'0',  '1',  '5', '9',  ' ',    ' ',   ' ',
                                  '\n', '\0', '!', '\r', '\x80', '\xA0'};
  // A 32-bit generator and one mapping for every round: a 64-bit one's
  // arithmetic, and a mapping a round, cost a 32-bit machine's emulator
  // seconds of this test.
  std::mt19937 random(20261230);
  int checked = 0;
  const u64 longest = 24;
  guarded_record rec(longest);
  for (int round = 0; round < 200000; ++round) {
    std::string bytes(1 + random() % longest, ' ');
    for (char& b : bytes) b = alphabet[random() % sizeof alphabet];
    auto want = reference::parse(bytes);
    if (!want) continue;
    std::string left_behind = bytes;
    left_behind[want->space] = left_behind[want->line_feed] = '\0';
    rec.place(bytes);
    prog::line_pair got = prog::line_parser(rec.data(), rec.size());
    ASSERT_EQ(got.left, want->left) << testing::PrintToString(bytes);
    ASSERT_EQ(got.right, want->right) << testing::PrintToString(bytes);
    ASSERT_EQ(std::string(rec.data(), rec.size()), left_behind)
        << testing::PrintToString(bytes);
    ++checked;
  }
  EXPECT_GT(checked, 10000);
}

using line_parserDeathTest = testing::Test;

TEST(line_parserDeathTest, malformed_records_end_the_run) {
  const std::string cases[] = {
      "1",         // one byte: no room for a space
      "12345678",  // no space at all
      " 2345678",  // the space at offset 0 does not count
      "1       ",  // nothing but spaces after the first one
      "1 ",
      "12 34567",  // no line feed after the second field
      "12 \n",     // the field's first byte is the line feed: none after it
      std::string(4096, 'x'),
      std::string("1") + std::string(4095, ' '),
      std::string("1 ") + std::string(4094, '2'),
  };
  for (const auto& bytes : cases) {
    EXPECT_EXIT(
        {
          guarded_record rec(bytes);
          prog::line_parser(rec.data(), rec.size());
        },
        testing::ExitedWithCode(1), "Malformed aligned line")
        << bytes.substr(0, 16);
  }
}

}  // namespace
