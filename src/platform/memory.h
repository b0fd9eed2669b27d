// Large zeroed memory from the system, for the transposition table.
#pragma once

#include <cstddef>

// `bytes` of memory that the system hands out already zeroed (its pages are only touched
// when first used), aligned to 2 MB, with transparent huge pages asked for when `hugePages`
// is set and declined otherwise. Null when the system refuses, or when the request is larger than
// the machine's physical memory (touching it would get the process killed).
void* AllocateZeroedPages(std::size_t bytes, bool hugePages);

// Returns memory from AllocateZeroedPages of that size; null does nothing.
void FreeZeroedPages(void* memory, std::size_t bytes);

// The machine's physical memory in bytes (0 when it cannot be read).
std::size_t PhysicalMemoryBytes();

// The processors this process may run on, at least 1.
int ProcessorCount();

// Makes every page of a block from AllocateZeroedPages present now, writing a zero into each
// on `threads` threads at once: the system zeroes a page when it is first touched, and left to
// the search that costs it a fault per page for its first seconds. Huge pages stay huge.
void TouchPages(void* memory, std::size_t bytes, int threads);

// Sets the block to zero on `threads` threads at once.
void ZeroPages(void* memory, std::size_t bytes, int threads);
