// What the processor the engine runs on can do, for code built twice: once for every x86-64
// processor and once for those with an instruction that makes it faster.
#pragma once

// Whether this processor has the population-count instruction (every x86-64 processor since
// about 2008 has; the x86-64 baseline the portable build targets does not promise it).
bool CpuHasPopcount();

// Marks a function as built for processors with popcnt, everything it calls inlined into it
// so that the whole body gets the instruction. Empty when the build already assumes popcnt
// (-march=native and the like) or the compiler is not one that knows the attributes.
#if defined(__x86_64__) && !defined(__POPCNT__) && defined(__GNUC__)
#define SARVIK_POPCOUNT_BUILD 1
#define SARVIK_BUILT_FOR_POPCOUNT [[gnu::target("popcnt"), gnu::flatten]]
#else
#define SARVIK_POPCOUNT_BUILD 0
#define SARVIK_BUILT_FOR_POPCOUNT
#endif
