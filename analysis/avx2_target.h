#pragma once

// The AVX2 variants exist on x86 only. Elsewhere (WebAssembly) they compile in the baseline
// instruction set, the processor is reported without AVX2, and only the scalar paths run, so
// every result has the same bits.
#if defined(__x86_64__) || defined(__i386__)
#define VIZERAD_AVX2_TARGET __attribute__((target("avx2")))
#define VIZERAD_CPU_HAS_AVX2() (__builtin_cpu_supports("avx2") != 0)
#else
#define VIZERAD_AVX2_TARGET
#define VIZERAD_CPU_HAS_AVX2() false
#endif
