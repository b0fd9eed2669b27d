// Anonymous mappings: zero pages on demand, huge pages where the kernel offers them.
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;

}  // namespace

std::size_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

void* AllocateZeroedPages(std::size_t bytes, bool hugePages) {
  if (bytes == 0) return nullptr;
  const std::size_t physical = PhysicalMemoryBytes();
  if (physical != 0 && bytes > physical) return nullptr;
  // Over-map by one huge page, then trim both ends so that the block starts on a huge-page
  // boundary: only aligned 2 MB ranges can be backed by huge pages.
  const std::size_t mapped = bytes + HUGE_PAGE_BYTES;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
  const std::size_t head = aligned - start;
  const std::size_t tail = mapped - head - bytes;
  if (head) munmap(raw, head);
  if (tail) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* memory = reinterpret_cast<void*>(aligned);
  // Advice only: a kernel without transparent huge pages keeps small pages either way.
  madvise(memory, bytes, hugePages ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
  return memory;
}

void FreeZeroedPages(void* memory, std::size_t bytes) {
  if (memory) munmap(memory, bytes);
}
