/*
 * Checks message lengths, hexadecimal rendering and console writes by what reaches the
 * descriptors. Output that succeeds is read back through a pipe put in place of descriptor 1.
 * Paths that end the process run in a death test's child, where the exit code and standard error
 * can be matched and closing descriptor 1 leaves the test process alone. The number tests share
 * one buffer, which ptos fills and print_ptos prints.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "console.hpp"

namespace {

using prog::u64;

// Runs `body` with standard output on a pipe and gives what it wrote.
template <class F>
std::string captured_stdout(F body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  int saved = dup(1);
  dup2(fds[1], 1);
  // Leaves descriptor 1 as the pipe's only write end, so restoring the saved one closes it and the
  // read loop meets end of file instead of blocking.
  close(fds[1]);
  // Nothing reads until the body returns, so its output must fit in the pipe's buffer.
  body();
  dup2(saved, 1);
  close(saved);
  std::string out;
  char buf[4096];
  for (ssize_t r; (r = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, r);
  close(fds[0]);
  return out;
}

std::string rendered(u64 value) {
  prog::ptos(value);
  return std::string(prog::ptos_str, prog::PTOS_DIGITS);
}

TEST(texts, lengths_are_the_bytes_before_the_nul) {
  struct {
    const char* text;
    u64 length, expected;
  } cases[] = {
      {prog::MSG_FOPENING_1, prog::MSG_FOPENING_1_LEN, 14},
      {prog::MSG_FOPENING_2, prog::MSG_FOPENING_2_LEN, 9},
      {prog::ERRMSG_NOARG, prog::ERRMSG_NOARG_LEN, 83},
      {prog::ERRMSG_FOPEN, prog::ERRMSG_FOPEN_LEN, 25},
      {prog::ERRMSG_MALLOC, prog::ERRMSG_MALLOC_LEN, 35},
      {prog::ERRMSG_UNFULLREAD, prog::ERRMSG_UNFULLREAD_LEN, 46},
      {prog::ERRMSG_BADLINE, prog::ERRMSG_BADLINE_LEN, 34},
      {prog::ERRMSG_WRITE, prog::ERRMSG_WRITE_LEN, 32},
      {prog::PTR_0X, prog::PTR_0X_LEN, 2},
      {prog::NEWLINE, prog::NEWLINE_LEN, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.length, c.expected) << c.text;
    // The string stops at the first NUL, so a length that counts the terminator fails here.
    EXPECT_EQ(std::string(c.text).size(), c.length) << c.text;
  }
}

TEST(ptos, sixteen_upper_case_digits) {
  struct {
    u64 value;
    const char* digits;
  } cases[] = {
      {0, "0000000000000000"},
      {17, "0000000000000011"},
      {255, "00000000000000FF"},
      {0xABCDEF, "0000000000ABCDEF"},
      {u64(1) << 63, "8000000000000000"},
      {~u64(0), "FFFFFFFFFFFFFFFF"},
      {0x0123456789ABCDEF, "0123456789ABCDEF"},
  };
  for (const auto& c : cases) EXPECT_EQ(rendered(c.value), c.digits);
}

TEST(ptos, a_shorter_number_leaves_nothing_of_a_longer_one) {
  // Fills all 16 places with F, so a digit the next call left unwritten would show.
  rendered(~u64(0));
  EXPECT_EQ(rendered(5), "0000000000000005");
}

TEST(print, listing_line_and_texts) {
  EXPECT_EQ(captured_stdout([] {
              prog::ptos(0x2A);
              prog::print_ptos();
            }),
            "0x000000000000002A\n");
  EXPECT_EQ(captured_stdout([] { prog::just_print_null("path\0after"); }),
            "path");
  EXPECT_EQ(captured_stdout([] { prog::just_print_null(""); }), "");
}

TEST(print, a_short_write_goes_on_with_the_rest) {
  // Two of the six bytes count as written, so output resumes at offset 2.
  EXPECT_EQ(captured_stdout([] { prog::print_rest("abcdef", 6, 2); }), "cdef");
}

using consoleDeathTest = testing::Test;

TEST(consoleDeathTest, errmsg_writes_one_message_and_exits_1) {
  EXPECT_EXIT(prog::errmsg(prog::ERRMSG_FOPEN, prog::ERRMSG_FOPEN_LEN),
              testing::ExitedWithCode(1),
              "^\x1b\\[1;31mError opening\x1b\\[0m\n$");
}

TEST(consoleDeathTest, a_failed_write_to_stdout_ends_the_run) {
  EXPECT_EXIT(
      {
        close(1);
        prog::print("x", 1);
      },
      testing::ExitedWithCode(1), "Error writing output");
  // /dev/full opens but fails writes with ENOSPC, where the closed descriptor above gives EBADF.
  EXPECT_EXIT(
      {
        dup2(open("/dev/full", O_WRONLY), 1);
        prog::print("x", 1);
      },
      testing::ExitedWithCode(1), "Error writing output");
}

TEST(consoleDeathTest, an_empty_piece_is_no_failure) {
  // A write failure would exit with 1, so status 0 shows the empty text raised none.
  EXPECT_EXIT(
      {
        close(1);
        prog::just_print_null("");
        prog::_exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
