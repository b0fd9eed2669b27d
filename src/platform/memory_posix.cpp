// Anonymous mappings: zero pages on demand, huge pages where the kernel offers them.
#include "platform/memory.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;
// The smallest page the system hands out: one write in each makes it present.
constexpr std::size_t SMALL_PAGE_BYTES = 4096;

// Runs `work` over `threads` slices of the block at once, each a whole number of huge pages
// (so that no huge page is faulted in by two threads), the calling thread taking the first.
template <typename Work>
void InSlices(void* memory, std::size_t bytes, int threads, Work work) {
  if (memory == nullptr || bytes == 0) return;
  auto* begin = static_cast<unsigned char*>(memory);
  const std::size_t pages = (bytes + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES;
  const std::size_t slices = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1, pages);
  const std::size_t slice = (pages + slices - 1) / slices * HUGE_PAGE_BYTES;
  std::vector<std::thread> helpers;
  for (std::size_t first = slice; first < bytes; first += slice)
    helpers.emplace_back(work, begin + first, std::min(slice, bytes - first));
  work(begin, std::min(slice, bytes));
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace

std::size_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

int ProcessorCount() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) return std::max(CPU_COUNT(&allowed), 1);
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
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

void TouchPages(void* memory, std::size_t bytes, int threads) {
  InSlices(memory, bytes, threads, [](unsigned char* slice, std::size_t length) {
    // Volatile: the compiler would otherwise drop a store of the zero that is already there.
    volatile unsigned char* page = slice;
    for (std::size_t offset = 0; offset < length; offset += SMALL_PAGE_BYTES) page[offset] = 0;
  });
}

void ZeroPages(void* memory, std::size_t bytes, int threads) {
  InSlices(memory, bytes, threads, [](unsigned char* slice, std::size_t length) { std::memset(slice, 0, length); });
}
