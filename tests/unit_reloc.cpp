#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "reloc.hpp"

namespace {

using prog::usize;
namespace arch = prog::arch;

// A made-up program image, laid out by the C library's own ELF structures
// at a page-aligned address that stands for the load bias (link-time
// addresses are offsets into it): the header, its program headers, a
// dynamic section, REL and RELA tables, and words to relocate. Its second
// page can be announced as PT_GNU_RELRO.
class image : public ::testing::Test {
 protected:
  static constexpr usize PAGES = 4;
  static constexpr usize DYNAMIC = 0x100, RELA = 0x300, REL = 0x500,
                         JMPREL = 0x600, DATA = 0x800;

  usize page = static_cast<usize>(sysconf(_SC_PAGESIZE));
  unsigned char* base = nullptr;
  usize bias = 0;
  std::vector<ElfW(Dyn)> dynamic;
  usize rela_count = 0, rel_count = 0, jmprel_count = 0;
  // argc 0, no arguments, no environment, then the auxiliary vector.
  std::vector<usize> stack = {0, 0, 0, AT_PAGESZ, page, AT_NULL, 0};

  void SetUp() override {
    void* p = mmap(nullptr, PAGES * page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    base = static_cast<unsigned char*>(p);
    bias = reinterpret_cast<usize>(p);
    headers(true, false);
  }
  void TearDown() override { munmap(base, PAGES * page); }

  template <class T>
  T* at(usize offset) {
    return reinterpret_cast<T*>(base + offset);
  }
  usize& word(usize offset) { return *at<usize>(DATA + offset); }

  void headers(bool with_dynamic, bool with_relro) {
    auto* h = at<ElfW(Ehdr)>(0);
    h->e_phoff = sizeof(ElfW(Ehdr));
    h->e_phentsize = sizeof(ElfW(Phdr));
    auto* ph = at<ElfW(Phdr)>(h->e_phoff);
    h->e_phnum = 0;
    ph[h->e_phnum++] = {.p_type = PT_LOAD, .p_memsz = PAGES * page};
    if (with_dynamic)
      ph[h->e_phnum++] = {.p_type = PT_DYNAMIC, .p_vaddr = DYNAMIC};
    if (with_relro)
      ph[h->e_phnum++] = {
          .p_type = PT_GNU_RELRO, .p_vaddr = page + 0x40, .p_memsz = page};
  }

  void tag(decltype(ElfW(Dyn)::d_tag) t, usize v) {
    dynamic.push_back({t, {v}});
  }

  void rela(usize offset, usize info, decltype(ElfW(Rela)::r_addend) addend) {
    at<ElfW(Rela)>(RELA)[rela_count++] = {offset, info, addend};
  }
  void rel(usize offset, usize info) {
    at<ElfW(Rel)>(REL)[rel_count++] = {offset, info};
  }

  // Writes the dynamic section for the tables filled so far, then runs the
  // relocator under `rules` (the program's own entry for arch::RELOCS).
  void relocate(const arch::relocs* rules) {
    if (rela_count) {
      tag(DT_RELA, RELA);
      tag(DT_RELASZ, rela_count * sizeof(ElfW(Rela)));
      tag(DT_RELAENT, sizeof(ElfW(Rela)));
    }
    if (rel_count) {
      tag(DT_REL, REL);
      tag(DT_RELSZ, rel_count * sizeof(ElfW(Rel)));
      tag(DT_RELENT, sizeof(ElfW(Rel)));
    }
    tag(DT_NULL, 0);
    std::memcpy(at<ElfW(Dyn)>(DYNAMIC), dynamic.data(),
                dynamic.size() * sizeof(ElfW(Dyn)));
    usize* sp = stack.data();
    usize* back =
        rules ? prog::relocate_by(*rules, sp, bias) : prog::relocate(sp, bias);
    EXPECT_EQ(back, sp);
  }

  // Whether the kernel (or the emulator) lets a read store into `p`.
  bool writable(void* p) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], "x", 1), 1);
    errno = 0;
    ssize_t r = read(fds[0], p, 1);
    int e = errno;
    close(fds[0]);
    close(fds[1]);
    EXPECT_TRUE(r == 1 || e == EFAULT) << r << " " << e;
    return r == 1;
  }
};

usize info(usize symbol, usize type) {
#if __SIZEOF_POINTER__ == 8
  return ELF64_R_INFO(symbol, type);
#else
  return ELF32_R_INFO(symbol, type);
#endif
}

// r_info as n64 lays it out: the symbol as a 32-bit word, then a byte for
// a special symbol and one for each of three types, the first type last.
// `types` holds them as readelf shows them, the first in the low byte.
usize n64_info(unsigned symbol, unsigned types) {
  unsigned char bytes[sizeof(usize)] = {};
  static_assert(sizeof(bytes) == 8 || sizeof(usize) == 4);
  if constexpr (sizeof(usize) == 8) {
    std::memcpy(bytes, &symbol, 4);
    bytes[5] = static_cast<unsigned char>(types >> 16);
    bytes[6] = static_cast<unsigned char>(types >> 8);
    bytes[7] = static_cast<unsigned char>(types);
  }
  usize word;
  std::memcpy(&word, bytes, sizeof(word));
  return word;
}

// An r_info of this machine's layout.
usize machine_info(usize symbol, usize type) {
  return arch::RELOCS.mips64_info ? n64_info(symbol, type) : info(symbol, type);
}

constexpr usize LINKED = 0x1230;  // a link-time address in a word

// Each entry of a relative type against symbol 0 stores the bias plus its
// addend, whatever the word held; any other type, or a symbol, is left
// alone (the build refuses those: cmake/check_static.sh).
TEST_F(image, rela_relative_entries_store_the_bias_plus_the_addend) {
  const arch::relocs rules{.relative = {22, 26}};
  for (usize i = 0; i < 5; ++i) word(i * sizeof(usize)) = 0xAAAA;
  rela(DATA, info(0, 22), LINKED);
  rela(DATA + sizeof(usize), info(0, 26), -0x10);
  rela(DATA + 2 * sizeof(usize), info(1, 22), LINKED);  // a symbol
  rela(DATA + 3 * sizeof(usize), info(0, 23), LINKED);  // another type
  rela(DATA + 4 * sizeof(usize), info(0, 0), LINKED);   // R_*_NONE
  relocate(&rules);
  EXPECT_EQ(word(0), bias + LINKED);
  EXPECT_EQ(word(sizeof(usize)), bias - 0x10);
  for (usize i = 2; i < 5; ++i) EXPECT_EQ(word(i * sizeof(usize)), 0xAAAAu);
}

// REL entries (MIPS's R_MIPS_REL32, i386's and ARM's RELATIVE) add the bias
// to the word in place.
TEST_F(image, rel_entries_add_the_bias_to_the_word) {
  const arch::relocs rules{.relative = {3}};
  word(0) = LINKED;
  word(sizeof(usize)) = LINKED;
  word(2 * sizeof(usize)) = LINKED;
  rel(DATA, info(0, 3));
  rel(DATA + sizeof(usize), info(2, 3));  // against a symbol: left alone
  rel(DATA + 2 * sizeof(usize), info(0, 2));
  relocate(&rules);
  EXPECT_EQ(word(0), bias + LINKED);
  EXPECT_EQ(word(sizeof(usize)), LINKED);
  EXPECT_EQ(word(2 * sizeof(usize)), LINKED);
}

// n64's r_info: R_MIPS_REL32 with R_MIPS_64 is type 3 | 18 << 8 as readelf
// shows it. Read as any other machine's r_info, the same bytes are another
// symbol and type. (A 32-bit machine has no such layout.)
TEST_F(image, n64_rel_entries_as_n64_lays_them_out) {
  const arch::relocs n64{.relative = {3 | 18 << 8}, .mips64_info = true};
  const arch::relocs plain{.relative = {3 | 18 << 8}};
  word(0) = LINKED;
  word(sizeof(usize)) = LINKED;
  rel(DATA, n64_info(0, 3 | 18 << 8));
  rel(DATA + sizeof(usize), n64_info(1, 3 | 18 << 8));  // a symbol
  relocate(sizeof(usize) == 8 ? &n64 : &plain);
  EXPECT_EQ(word(0), sizeof(usize) == 8 ? bias + LINKED : LINKED);
  EXPECT_EQ(word(sizeof(usize)), LINKED);
}

// DT_JMPREL holds a table of the kind DT_PLTREL names.
TEST_F(image, the_plt_table_of_either_kind) {
  const arch::relocs rules{.relative = {5}};
  for (auto kind : {DT_RELA, DT_REL}) {
    dynamic.clear();
    word(0) = LINKED;
    if (kind == DT_RELA) {
      *at<ElfW(Rela)>(JMPREL) = {DATA, info(0, 5), 0x40};
      tag(DT_PLTRELSZ, sizeof(ElfW(Rela)));
    } else {
      *at<ElfW(Rel)>(JMPREL) = {DATA, info(0, 5)};
      tag(DT_PLTRELSZ, sizeof(ElfW(Rel)));
    }
    tag(DT_JMPREL, JMPREL);
    tag(DT_PLTREL, kind);
    relocate(&rules);
    EXPECT_EQ(word(0), kind == DT_RELA ? bias + 0x40 : bias + LINKED) << kind;
  }
}

// A descriptor type (hppa's IPLT) fills two words: the bias plus the
// addend, and the bias plus DT_PLTGOT.
TEST_F(image, descriptors_get_the_code_and_the_global_pointer) {
  const arch::relocs rules{.relative = {1}, .descriptor = 129};
  tag(DT_PLTGOT, 0x900);
  rela(DATA, info(0, 129), LINKED);
  relocate(&rules);
  EXPECT_EQ(word(0), bias + LINKED);
  EXPECT_EQ(word(sizeof(usize)), bias + 0x900);
}

// The MIPS GOT: every local entry but GOT[0] (the lazy resolver's) and
// GOT[1] when its top bit marks the module pointer gets the bias; the
// global entries after them are left alone. Without the rule, nothing.
TEST_F(image, the_local_mips_got) {
  const arch::relocs mips{.relative = {3}, .mips_local_got = true};
  const arch::relocs other{.relative = {3}};
  const usize TOP = ~(~usize(0) >> 1);
  struct {
    const arch::relocs* rules;
    usize got1;
    bool got1_relocated;
  } cases[] = {
      {&mips, TOP | 1, false}, {&mips, LINKED, true}, {&other, LINKED, false}};
  for (const auto& c : cases) {
    dynamic.clear();
    usize* got = &word(0);
    got[0] = 0;
    got[1] = c.got1;
    for (usize i = 2; i < 6; ++i) got[i] = LINKED + i;
    tag(DT_PLTGOT, DATA);
    tag(0x7000000a, 5);  // DT_MIPS_LOCAL_GOTNO: GOT[5] is global
    relocate(c.rules);
    bool mips_rules = c.rules == &mips;
    EXPECT_EQ(got[0], 0u);
    EXPECT_EQ(got[1], c.got1_relocated ? c.got1 + bias : c.got1);
    for (usize i = 2; i < 5; ++i)
      EXPECT_EQ(got[i], mips_rules ? bias + LINKED + i : LINKED + i) << i;
    EXPECT_EQ(got[5], LINKED + 5);
  }
}

// No dynamic section: nothing to read, nothing written.
TEST_F(image, nothing_without_a_dynamic_section) {
  headers(false, true);
  word(0) = LINKED;
  rela(DATA, machine_info(0, arch::RELOCS.relative[0]), LINKED);
  relocate(nullptr);
  EXPECT_EQ(word(0), LINKED);
  EXPECT_TRUE(writable(base + page));
}

// The program's own entry, under the machine's rules: an entry of its
// relative type is applied, and only then is PT_GNU_RELRO made read-only,
// from the start of its first page to the start of its last (as a loader
// would: the linker ends it on a page boundary, where writable data
// begins).
TEST_F(image, the_machines_rules_and_the_relro_seal) {
  for (bool anything : {false, true}) {
    headers(true, true);
    dynamic.clear();
    rela_count = 0;
    word(0) = LINKED;
    if (anything) rela(DATA, machine_info(0, arch::RELOCS.relative[0]), 0x20);
    relocate(nullptr);
    EXPECT_EQ(word(0), anything ? bias + 0x20 : LINKED);
    EXPECT_EQ(writable(base + page), !anything);
    EXPECT_EQ(writable(base + 2 * page - 1), !anything);
    EXPECT_TRUE(writable(base + page - 1));
    EXPECT_TRUE(writable(base + 2 * page + 0x40));
  }
}

}  // namespace
