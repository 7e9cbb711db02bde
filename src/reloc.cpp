// Runs before anything is relocated: every helper is inlined, even at -O0,
// and the build compiles this file with no jump tables, no lookup tables
// and no link-time optimisation (CMakeLists.txt: the prog_reloc object).
#include "reloc.hpp"

#include "initial_stack.hpp"

namespace prog {
namespace {

using u16 = unsigned short;
using u32 = unsigned;
using word = long;  // a signed word: d_tag, r_addend

// The ELF structures of the machine's word size (32 or 64 bits): the
// header as far as the program headers, a program header, a dynamic entry,
// a REL and a RELA entry.
struct elf_header {
  u8 ident[16];
  u16 type, machine;
  u32 version;
  usize entry, phoff, shoff;
  u32 flags;
  u16 ehsize, phentsize, phnum;
};

#if __SIZEOF_POINTER__ == 8
struct program_header {
  u32 type, flags;
  usize offset, vaddr, paddr, filesz, memsz, align;
};
#else
struct program_header {
  u32 type;
  usize offset, vaddr, paddr, filesz, memsz;
  u32 flags;
  usize align;
};
#endif

struct dynamic_entry {
  word tag;
  usize value;
};

struct rel_entry {
  usize offset, info;
};

struct rela_entry {
  usize offset, info;
  word addend;
};

constexpr u32 PT_DYNAMIC = 2, PT_GNU_RELRO = 0x6474e552;
constexpr word DT_NULL = 0, DT_PLTRELSZ = 2, DT_PLTGOT = 3, DT_RELA = 7,
               DT_RELASZ = 8, DT_REL = 17, DT_RELSZ = 18, DT_PLTREL = 20,
               DT_JMPREL = 23, DT_MIPS_LOCAL_GOTNO = 0x7000000a;
constexpr long PROT_READ = 1;

// What one table's entries mean, all the rules as plain values: nothing
// here may read them from memory.
struct rules_in_registers {
  u32 relative0, relative1, descriptor;
  bool mips64_info;
};

#define RELOC_INLINE [[gnu::always_inline]] inline

// The symbol and the type of an entry's r_info (n64's: the three types
// together, the first in the low byte).
RELOC_INLINE void split_info(usize info, bool mips64_info, usize& symbol,
                             usize& type) {
#if __SIZEOF_POINTER__ == 8
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (mips64_info)
    info = (info << 32) | ((info >> 56) & 0xff) | ((info >> 40) & 0xff00) |
           ((info >> 24) & 0xff0000) | ((info >> 8) & 0xff000000);
#else
  (void)mips64_info;  // a big-endian word holds it as readelf shows it
#endif
  symbol = info >> 32;
  type = info & 0xffffffff;
#else
  (void)mips64_info;
  symbol = info >> 8;
  type = info & 0xff;
#endif
}

RELOC_INLINE bool is_relative(const rules_in_registers& r, usize type) {
  return type != 0 && (type == r.relative0 || type == r.relative1);
}

// A REL entry: the addend is the word in place.
RELOC_INLINE usize apply_rel(const rules_in_registers& r, usize bias,
                             usize table, usize size) {
  usize applied = 0;
  const auto* e = reinterpret_cast<const rel_entry*>(bias + table);
  const auto* end = reinterpret_cast<const rel_entry*>(bias + table + size);
  for (; e < end; ++e) {
    usize symbol, type;
    split_info(e->info, r.mips64_info, symbol, type);
    if (symbol != 0 || !is_relative(r, type)) continue;
    *reinterpret_cast<usize*>(bias + e->offset) += bias;
    ++applied;
  }
  return applied;
}

RELOC_INLINE usize apply_rela(const rules_in_registers& r, usize bias,
                              usize table, usize size, usize pltgot) {
  usize applied = 0;
  const auto* e = reinterpret_cast<const rela_entry*>(bias + table);
  const auto* end = reinterpret_cast<const rela_entry*>(bias + table + size);
  for (; e < end; ++e) {
    usize symbol, type;
    split_info(e->info, r.mips64_info, symbol, type);
    if (symbol != 0) continue;
    auto* place = reinterpret_cast<usize*>(bias + e->offset);
    auto value = bias + static_cast<usize>(e->addend);
    if (is_relative(r, type)) {
      place[0] = value;
    } else if (r.descriptor != 0 && type == r.descriptor) {
      place[0] = value;
      place[1] = bias + pltgot;
    } else {
      continue;
    }
    ++applied;
  }
  return applied;
}

// Every local GOT entry that holds an address: not GOT[0] (the lazy
// resolver's), nor GOT[1] when its top bit marks the module pointer's.
RELOC_INLINE usize apply_local_got(usize bias, usize pltgot, usize local) {
  auto* got = reinterpret_cast<usize*>(bias + pltgot);
  usize first = static_cast<word>(got[1]) < 0 ? 2 : 1;
  usize applied = 0;
  for (usize i = first; i < local; ++i) {
    got[i] += bias;
    ++applied;
  }
  return applied;
}

RELOC_INLINE usize* relocate_with(const rules_in_registers& r, bool mips_got,
                                  usize* sp, usize bias) {
  const auto* header = reinterpret_cast<const elf_header*>(bias);
  const auto* ph =
      reinterpret_cast<const program_header*>(bias + header->phoff);
  const dynamic_entry* dyn = nullptr;
  const program_header* relro = nullptr;
  for (u16 i = 0; i < header->phnum; ++i) {
    if (ph[i].type == PT_DYNAMIC)
      dyn = reinterpret_cast<const dynamic_entry*>(bias + ph[i].vaddr);
    if (ph[i].type == PT_GNU_RELRO) relro = &ph[i];
  }
  if (!dyn) return sp;

  usize rel = 0, relsz = 0, rela = 0, relasz = 0, jmprel = 0, pltrelsz = 0,
        pltrel = 0, pltgot = 0, local_gotno = 0;
  for (; dyn->tag != DT_NULL; ++dyn) {
    usize v = dyn->value;
    if (dyn->tag == DT_REL) rel = v;
    if (dyn->tag == DT_RELSZ) relsz = v;
    if (dyn->tag == DT_RELA) rela = v;
    if (dyn->tag == DT_RELASZ) relasz = v;
    if (dyn->tag == DT_JMPREL) jmprel = v;
    if (dyn->tag == DT_PLTRELSZ) pltrelsz = v;
    if (dyn->tag == DT_PLTREL) pltrel = v;
    if (dyn->tag == DT_PLTGOT) pltgot = v;
    if (mips_got && dyn->tag == DT_MIPS_LOCAL_GOTNO) local_gotno = v;
  }

  usize applied = apply_rel(r, bias, rel, relsz) +
                  apply_rela(r, bias, rela, relasz, pltgot);
  if (pltrel == static_cast<usize>(DT_REL))
    applied += apply_rel(r, bias, jmprel, pltrelsz);
  if (pltrel == static_cast<usize>(DT_RELA))
    applied += apply_rela(r, bias, jmprel, pltrelsz, pltgot);
  if (mips_got && pltgot != 0)
    applied += apply_local_got(bias, pltgot, local_gotno);

  // Relocated: the pages wholly inside PT_GNU_RELRO become read-only.
  if (applied != 0 && relro) {
    usize page = read_initial_stack(sp).page_size;
    usize start = (bias + relro->vaddr) & ~(page - 1);
    usize end = (bias + relro->vaddr + relro->memsz) & ~(page - 1);
    if (end > start)
      arch::syscall_unrelocated(arch::NR_mprotect, static_cast<long>(start),
                                static_cast<long>(end - start), PROT_READ);
  }
  return sp;
}

}  // namespace

usize* relocate(usize* sp, usize bias) {
  // Each rule a constant of its own, stored field by field, so that even
  // -O0 reads none of them from memory (clang -O0 copies an initialised
  // aggregate from a constant in .rodata).
  constexpr u32 relative0 = arch::RELOCS.relative[0];
  constexpr u32 relative1 = arch::RELOCS.relative[1];
  constexpr u32 descriptor = arch::RELOCS.descriptor;
  constexpr bool mips64_info = arch::RELOCS.mips64_info;
  constexpr bool mips_got = arch::RELOCS.mips_local_got;
  rules_in_registers r;
  r.relative0 = relative0;
  r.relative1 = relative1;
  r.descriptor = descriptor;
  r.mips64_info = mips64_info;
  return relocate_with(r, mips_got, sp, bias);
}

usize* relocate_by(const arch::relocs& rules, usize* sp, usize bias) {
  rules_in_registers r{rules.relative[0], rules.relative[1], rules.descriptor,
                       rules.mips64_info};
  return relocate_with(r, rules.mips_local_got, sp, bias);
}

}  // namespace prog
