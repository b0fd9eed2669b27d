// Memory in a browser: the WebAssembly heap, which grows on demand and is present once given.
#include <cstdlib>
#include <cstring>

#include "platform/memory.h"

namespace {

// A cluster of the table is one cache line.
constexpr std::size_t ALIGNMENT = 64;

}  // namespace

std::size_t PhysicalMemoryBytes() { return 0; }

int ProcessorCount() { return 1; }

void* AllocateZeroedPages(std::size_t bytes, bool) {
  if (bytes == 0) return nullptr;
  void* memory = std::aligned_alloc(ALIGNMENT, (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT);
  if (memory != nullptr) std::memset(memory, 0, bytes);
  return memory;
}

void FreeZeroedPages(void* memory, std::size_t) { std::free(memory); }

void TouchPages(void*, std::size_t, int) {}

void ZeroPages(void* memory, std::size_t bytes, int) {
  if (memory != nullptr) std::memset(memory, 0, bytes);
}
