// Picks the one architecture file; nothing else in the program knows it.
#pragma once

#if defined(__x86_64__)
#include "arch/x86_64.hpp"
#elif defined(__aarch64__)
#include "arch/aarch64.hpp"
#elif defined(__riscv) && __riscv_xlen == 64
#include "arch/riscv64.hpp"
#elif defined(__powerpc64__) && defined(_CALL_ELF) && _CALL_ELF == 2
#include "arch/ppc64le.hpp"
#elif defined(__s390x__)
#include "arch/s390x.hpp"
#elif defined(__i386__)
#include "arch/i386.hpp"
#elif defined(__arm__) && defined(__ARM_EABI__)
#include "arch/arm.hpp"
#elif defined(__mips__) && _MIPS_SIM == _ABI64
#include "arch/mips64.hpp"
#elif defined(__mips__) && _MIPS_SIM == _ABIO32
#include "arch/mips.hpp"
#elif defined(__sh__) && defined(__SH4__) && defined(__LITTLE_ENDIAN__)
#include "arch/sh4.hpp"
#elif defined(__alpha__)
#include "arch/alpha.hpp"
#elif defined(__hppa__) && !defined(__LP64__)
#include "arch/hppa.hpp"
#else
#error "no system-call layer for this architecture"
#endif
