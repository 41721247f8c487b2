// SPDX-License-Identifier: GPL-2.0-or-later
// Wider instructions where the processor has them, asked when the program runs, so that
// one build serves every x86 machine; other targets (the browser) use portable code.
#pragma once

// Code for x86 vector instructions can be built here (each function marked with its
// target); whether it may run is processorHasAvx2's answer.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TAPIX_X86_VECTORS 1
#endif

inline bool processorHasAvx2()
{
#if TAPIX_X86_VECTORS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
