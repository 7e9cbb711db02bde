#include <gtest/gtest.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "main.hpp"
#include "memory.hpp"
#include "unit_pages.hpp"

namespace {

using prog::u64;
using prog::usize;

using unit::machine_page;
using unit::mapped;

// The page size the program would read at entry, for one test.
struct machine_page_size {
  machine_page_size() { prog::page_size = machine_page(); }
  ~machine_page_size() { prog::page_size = machine_page(); }
};

// Six full blocks, then a seventh holding three whole takes and 100 pairs,
// so that a take's top lies inside a page of every size tried.
constexpr u64 SEVEN_BLOCKS =
    63 * prog::PAIR_STACK_FIRST - 6 + 3 * prog::PAIR_STACK_TAKE + 100;

void push_numbered(prog::pair_stack& st, u64 n) {
  for (u64 i = 0; i < n; ++i) prog::pair_stack_push(st, {i, ~i});
}

// A take's pairs, top first, are the ones numbered below `want`. (Compared
// by hand: an ASSERT_EQ a pair is a call a pair, which costs qemu's sparc a
// register window trap each way, seconds a test.)
void expect_numbered(prog::pair_span span, u64& want) {
  for (const prog::line_pair* p = span.end; p != span.begin;) {
    --p;
    --want;
    if (p->left != want || p->right != ~want)
      FAIL() << "pair " << want << " is {" << p->left << ", " << p->right
             << "}";
  }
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

// A drain holds at most this much twice, on the stack and in the columns:
// a take hands out no more, and stops short of it only at its block's first
// pair, so the stack gives its memory back a MiB at a time.
constexpr usize TAKE_MOST_BYTES = usize(1) << 20;

TEST(pair_stack, takes_give_back_the_pages_they_emptied) {
  machine_page_size page;
  prog::pair_stack st{};
  push_numbered(st, SEVEN_BLOCKS);
  u64 want = SEVEN_BLOCKS, takes = 0;
  const prog::line_pair* last = nullptr;  // inside what the last take gave
  while (prog::pair_stack_depth(st) != 0) {
    prog::pair_span span = prog::pair_stack_take(st);
    ++takes;
    ASSERT_GT(span.end, span.begin);
    const usize bytes = usize(span.end - span.begin) * sizeof(prog::line_pair);
    ASSERT_LE(bytes, TAKE_MOST_BYTES) << "take " << takes;
    // The block's first pair follows its header.
    if (bytes < TAKE_MOST_BYTES)
      EXPECT_EQ(span.begin, st.base + 1)
          << "take " << takes << " stopped short inside its block";
    if (last) EXPECT_FALSE(mapped(last)) << "take " << takes << " kept pages";
    ASSERT_TRUE(mapped(span.begin));
    ASSERT_TRUE(mapped(span.end - 1));
    ASSERT_NO_FATAL_FAILURE(expect_numbered(span, want));
    ASSERT_EQ(prog::pair_stack_depth(st), want);
    last = span.begin + (span.end - span.begin) / 2;
  }
  EXPECT_EQ(want, 0u);
  prog::pair_stack_free(st);
  EXPECT_FALSE(mapped(last));
  prog::page_size = prog::PAGE_DEFAULT;
}

// The give-back at the machine's page size, whatever this machine's own is
// (whole pages of 8, 16 and 64 KiB can be unmapped here too; finer ones
// than its own cannot). After each take, the pages the last one handed out
// are gone from the page boundary above the top on, and everything below
// that boundary, whose page still holds pairs to copy, is mapped and intact:
// a kernel of that page size would refuse a give-back at a finer boundary,
// and keep everything.
class give_back : public testing::TestWithParam<usize> {
 protected:
  void SetUp() override {
    machine_ = machine_page();
    if (GetParam() < machine_)
      GTEST_SKIP() << "this kernel's pages are " << machine_
                   << " bytes: it refuses a give-back at a finer boundary";
    prog::page_size = GetParam();
  }
  void TearDown() override { prog::page_size = machine_; }
  usize machine_ = 0;
};

TEST_P(give_back, from_the_page_boundary_above_the_top) {
  const usize page = GetParam();
  auto boundary = [page](const void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
  };
  prog::pair_stack st{};
  push_numbered(st, SEVEN_BLOCKS);
  u64 want = SEVEN_BLOCKS;
  prog::pair_span last{};
  usize finer = 0;  // takes whose boundary a 4 KiB give-back would miss
  while (prog::pair_stack_depth(st) != 0) {
    const prog::line_pair* block = st.base;
    prog::pair_span span = prog::pair_stack_take(st);
    if (last.begin && block == st.base) {
      // What the last take handed out lay above span.end.
      std::uintptr_t keep = boundary(span.end);
      std::uintptr_t end = reinterpret_cast<std::uintptr_t>(last.end);
      for (std::uintptr_t p = keep; p < end; p += 4096)
        ASSERT_FALSE(mapped(reinterpret_cast<void*>(p)))
            << "page " << page << ": kept " << p - keep << " above " << keep;
      ASSERT_TRUE(mapped(reinterpret_cast<void*>(keep - 1)))
          << "page " << page << ": gave back below " << keep;
      finer += keep - 4096 >= reinterpret_cast<std::uintptr_t>(span.end);
    }
    ASSERT_NO_FATAL_FAILURE(expect_numbered(span, want));
    ASSERT_EQ(prog::pair_stack_depth(st), want);
    last = span;
  }
  EXPECT_EQ(want, 0u);
  if (page > 4096) EXPECT_GT(finer, 0u) << "no take tells the page sizes apart";
  prog::pair_stack_free(st);
}

INSTANTIATE_TEST_SUITE_P(page_sizes, give_back,
                         testing::Values(usize(4096), usize(8192), usize(16384),
                                         usize(65536)));

// Made-up initial stacks: argc, the arguments, a null, the environment, a
// null, then the auxiliary vector up to its null type. The types are the C
// library's; the kernel's entry is read where the kernel names one
// (AT_SYSINFO: i386), and nowhere else.
TEST(read_initial_stack, arguments_and_the_auxiliary_vector) {
  const usize arg = 0x1000, env = 0x2000;  // never read
  const usize ENTRY = 0xf7f01cc0;
  const usize entry = getauxval(AT_SYSINFO) != 0 ? ENTRY : 0;
  struct {
    const char* name;
    std::vector<usize> stack;
    usize page, entry;
  } cases[] = {
      {"16 KiB",
       {3, arg, arg, arg, 0, env, env, 0, AT_PHDR, 64, AT_PAGESZ, 16384,
        AT_RANDOM, 99, 0, 0},
       16384,
       0},
      {"64 KiB, no environment",
       {1, arg, 0, 0, AT_PAGESZ, 65536, 0, 0},
       65536,
       0},
      {"no arguments", {0, 0, env, 0, AT_PAGESZ, 8192, 0, 0}, 8192, 0},
      {"no AT_PAGESZ", {1, arg, 0, env, 0, AT_PHDR, 64, 0, 0}, 4096, 0},
      {"an empty vector", {1, arg, 0, 0, 0, 0}, 4096, 0},
      // A value of 6 is no type: only types are matched.
      {"6 as a value", {1, arg, 0, 0, AT_PHDR, 6, AT_RANDOM, 6, 0, 0}, 4096, 0},
      {"a page size of 0", {1, arg, 0, 0, AT_PAGESZ, 0, 0, 0}, 4096, 0},
      // As the kernel lays them out: the entry before the page size.
      {"the entry",
       {3, arg, arg, arg, 0, env, 0, AT_SYSINFO, ENTRY, AT_SYSINFO_EHDR,
        0xf7f01000, AT_PAGESZ, 8192, AT_PHDR, 64, 0, 0},
       8192,
       entry},
      // The environment's two words read as (AT_PAGESZ, 65536) to a walk
      // that takes the arguments' null for the environment's.
      {"the arguments counted",
       {2, arg, arg, 0, AT_PAGESZ, 65536, 0, AT_PAGESZ, 16384, 0, 0},
       16384,
       0},
  };
  for (const auto& c : cases) {
    const prog::initial_stack st = prog::read_initial_stack(c.stack.data());
    EXPECT_EQ(st.argc, c.stack[0]) << c.name;
    EXPECT_EQ(reinterpret_cast<const usize*>(st.argv), c.stack.data() + 1)
        << c.name;
    EXPECT_EQ(st.page_size, c.page) << c.name;
    EXPECT_EQ(st.kernel_entry, c.entry) << c.name;
  }
}

// The run takes the page size the kernel gives for its allocator, whatever
// its own default (a kernel of 64 KiB pages refuses a give-back at 4 KiB).
TEST(keep_from_initial_stack, the_allocator_takes_the_page_size) {
  machine_page_size restore;
  for (usize page : {usize(8192), usize(65536), machine_page()}) {
    std::vector<usize> stack = {1, 0x1000, 0, 0, AT_PAGESZ, page, 0, 0};
    prog::keep_from_initial_stack(prog::read_initial_stack(stack.data()));
    EXPECT_EQ(prog::page_size, page);
  }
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

// The most Linux's read transfers in one call (MAX_RW_COUNT: INT_MAX rounded
// down to a 4 KiB page), which is below 2^31, the count a 32-bit kernel
// takes for a negative size and refuses.
constexpr prog::usize MAX_RW_COUNT = 0x7ffff000;

TEST(read_count, never_asks_more_than_one_read_may) {
  struct {
    prog::usize n, want;
  } cases[] = {{0, 0},
               {8, 8},
               {MAX_RW_COUNT - 1, MAX_RW_COUNT - 1},
               {MAX_RW_COUNT, MAX_RW_COUNT},
               {MAX_RW_COUNT + 1, MAX_RW_COUNT},
               {prog::usize(1) << 31, MAX_RW_COUNT},
               {~prog::usize(0), MAX_RW_COUNT}};
  for (auto c : cases) EXPECT_EQ(prog::read_count(c.n), c.want) << c.n;
}

TEST(read_full_aligned, gathers_a_record_from_pieces) {
  slow_pipe p({"17 ", "  42", "\n05   9", "9\n"});
  char buf[8];
  ASSERT_TRUE(prog::read_full_aligned(p.fds[0], buf, 8, 8));
  EXPECT_EQ(std::string(buf, 8), "17   42\n");
  ASSERT_TRUE(prog::read_full_aligned(p.fds[0], buf, 8, 8));
  EXPECT_EQ(std::string(buf, 8), "05   99\n");
  EXPECT_FALSE(prog::read_full_aligned(p.fds[0], buf, 8, 8));
}

TEST(read_full_aligned, zero_alignment_is_the_end_of_input) {
  slow_pipe p({"1 2\n"});
  char buf[1];
  EXPECT_FALSE(prog::read_full_aligned(p.fds[0], buf, 0, 0));
}

using read_full_alignedDeathTest = testing::Test;

TEST(read_full_alignedDeathTest, end_of_input_inside_a_record_ends_the_run) {
  EXPECT_EXIT(
      {
        slow_pipe p({"17   42\n05"});
        char buf[8];
        prog::read_full_aligned(p.fds[0], buf, 8, 8);
        prog::read_full_aligned(p.fds[0], buf, 8, 8);
      },
      testing::ExitedWithCode(1), "Read an unaligned ammount of bytes");
  EXPECT_EXIT(
      {
        char buf[8];
        prog::read_full_aligned(-1, buf, 8, 8);
      },
      testing::ExitedWithCode(1), "Read an unaligned ammount of bytes");
}

}  // namespace
