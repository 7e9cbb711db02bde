// Picks the one architecture file; nothing else in the program knows it.
#pragma once

#if defined(__x86_64__)
#include "arch/x86_64.hpp"
#elif defined(__aarch64__)
#include "arch/aarch64.hpp"
#else
#error "no system-call layer for this architecture"
#endif
