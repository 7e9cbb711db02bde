#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "main.hpp"

namespace {

using prog::u64;

bool mapped(const void* p) {
  unsigned char v;
  auto page = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t(4095);
  return mincore(reinterpret_cast<void*>(page), 1, &v) == 0;
}

TEST(pair_stack, grows_and_keeps_every_pair) {
  prog::pair_stack st{};
  // Blocks of 1, 2, 4 and 8 times the first size; the last one part full.
  const u64 n = 9 * prog::PAIR_STACK_FIRST;
  for (u64 i = 0; i < n; ++i) prog::pair_stack_push(st, {i, ~i});
  EXPECT_EQ(prog::pair_stack_depth(st), n);
  EXPECT_EQ(u64(st.end - st.base), 8 * prog::PAIR_STACK_FIRST);
  const prog::line_pair* top_block = st.base;
  for (u64 i = n; i-- > 0;) {
    prog::line_pair p = prog::pair_stack_pop(st);
    ASSERT_EQ(p.left, i);
    ASSERT_EQ(p.right, ~i);
    ASSERT_EQ(prog::pair_stack_depth(st), i);
  }
  EXPECT_FALSE(mapped(top_block));  // emptied blocks are given back
  const prog::line_pair* bottom = st.base;
  ASSERT_TRUE(mapped(bottom));
  prog::pair_stack_free(st);
  EXPECT_FALSE(mapped(bottom));
}

TEST(pair_stack, refills_after_popping_into_a_lower_block) {
  prog::pair_stack st{};
  const u64 n = prog::PAIR_STACK_FIRST + 10;
  for (u64 i = 0; i < n; ++i) prog::pair_stack_push(st, {i, i});
  for (u64 i = 0; i < 20; ++i) prog::pair_stack_pop(st);
  for (u64 i = 0; i < 30; ++i) prog::pair_stack_push(st, {100 + i, 0});
  EXPECT_EQ(prog::pair_stack_depth(st), n + 10);
  for (u64 i = 30; i-- > 0;) ASSERT_EQ(prog::pair_stack_pop(st).left, 100 + i);
  for (u64 i = n - 20; i-- > 0;) ASSERT_EQ(prog::pair_stack_pop(st).left, i);
  prog::pair_stack_free(st);
}

TEST(pair_stack, takes_give_back_the_pages_they_emptied) {
  prog::pair_stack st{};
  // Six full blocks, then a seventh holding three whole takes and a bit.
  const u64 full = 63 * prog::PAIR_STACK_FIRST - 6;
  const u64 n = full + 3 * prog::PAIR_STACK_TAKE + 100;
  for (u64 i = 0; i < n; ++i) prog::pair_stack_push(st, {i, ~i});
  u64 want = n, takes = 0;
  const prog::line_pair* last = nullptr;  // inside what the last take gave
  while (prog::pair_stack_depth(st) != 0) {
    prog::pair_span span = prog::pair_stack_take(st);
    ++takes;
    ASSERT_GT(span.end, span.begin);
    ASSERT_LE(u64(span.end - span.begin), prog::PAIR_STACK_TAKE);
    if (last) EXPECT_FALSE(mapped(last)) << "take " << takes << " kept pages";
    ASSERT_TRUE(mapped(span.begin));
    ASSERT_TRUE(mapped(span.end - 1));
    for (const prog::line_pair* p = span.end; p != span.begin;) {
      --p;
      --want;
      ASSERT_EQ(p->left, want);
      ASSERT_EQ(p->right, ~want);
    }
    ASSERT_EQ(prog::pair_stack_depth(st), want);
    last = span.begin + (span.end - span.begin) / 2;
  }
  EXPECT_EQ(want, 0u);
  // The top block in four takes, the one below it (2 MiB) in two, the five
  // smaller ones whole.
  EXPECT_EQ(takes, 4u + 2u + 5u);
  prog::pair_stack_free(st);
  EXPECT_FALSE(mapped(last));
}

TEST(deint_loop, columns_in_file_order) {
  prog::run_state st{};
  for (u64 i = 0; i < 1000; ++i) prog::pair_stack_push(st.pairs, {i, i * 7});
  prog::deint_loop(st);
  EXPECT_EQ(st.column_bytes, 8000u);
  EXPECT_EQ(prog::pair_stack_depth(st.pairs), 0u);
  for (u64 i = 0; i < 1000; ++i) {
    ASSERT_EQ(st.left_column[i], i);
    ASSERT_EQ(st.right_column[i], i * 7);
  }
}

TEST(deint_loop, columns_in_file_order_across_blocks) {
  prog::run_state st{};
  // Three blocks, the top one holding a few pairs.
  const u64 n = 3 * prog::PAIR_STACK_FIRST + 5;
  for (u64 i = 0; i < n; ++i) prog::pair_stack_push(st.pairs, {i, ~i});
  const prog::line_pair* top_block = st.pairs.base;
  prog::deint_loop(st);
  EXPECT_EQ(st.column_bytes, 8 * n);
  EXPECT_FALSE(mapped(top_block));
  for (u64 i = 0; i < n; ++i) {
    ASSERT_EQ(st.left_column[i], i);
    ASSERT_EQ(st.right_column[i], ~i);
  }
}

TEST(deint_loop, no_pairs_no_columns) {
  prog::run_state st{};
  prog::deint_loop(st);
  EXPECT_EQ(st.column_bytes, 0u);
}

// A pipe fed by a writer that pauses between pieces, so reads come short.
struct slow_pipe {
  int fds[2];
  std::thread writer;
  explicit slow_pipe(std::initializer_list<std::string> pieces) {
    EXPECT_EQ(pipe(fds), 0);
    writer = std::thread([this, v = std::vector<std::string>(pieces)] {
      for (const auto& s : v) {
        EXPECT_EQ(::write(fds[1], s.data(), s.size()), ssize_t(s.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ::close(fds[1]);
    });
  }
  ~slow_pipe() {
    writer.join();
    ::close(fds[0]);
  }
};

TEST(read_full_aligned, gathers_a_record_from_pieces) {
  slow_pipe p({"17 ", "  42", "\n05   9", "9\n"});
  char buf[8];
  ASSERT_TRUE(prog::read_full_aligned(p.fds[0], buf, 8));
  EXPECT_EQ(std::string(buf, 8), "17   42\n");
  ASSERT_TRUE(prog::read_full_aligned(p.fds[0], buf, 8));
  EXPECT_EQ(std::string(buf, 8), "05   99\n");
  EXPECT_FALSE(prog::read_full_aligned(p.fds[0], buf, 8));
}

TEST(read_full_aligned, zero_alignment_is_the_end_of_input) {
  slow_pipe p({"1 2\n"});
  char buf[1];
  EXPECT_FALSE(prog::read_full_aligned(p.fds[0], buf, 0));
}

using read_full_alignedDeathTest = testing::Test;

TEST(read_full_alignedDeathTest, end_of_input_inside_a_record_ends_the_run) {
  EXPECT_EXIT(
      {
        slow_pipe p({"17   42\n05"});
        char buf[8];
        prog::read_full_aligned(p.fds[0], buf, 8);
        prog::read_full_aligned(p.fds[0], buf, 8);
      },
      testing::ExitedWithCode(1), "Read an unaligned ammount of bytes");
  EXPECT_EXIT(
      {
        char buf[8];
        prog::read_full_aligned(-1, buf, 8);
      },
      testing::ExitedWithCode(1), "Read an unaligned ammount of bytes");
}

}  // namespace
