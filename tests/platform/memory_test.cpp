// Zeroed pages for the table: aligned, zeroed, and refused beyond the machine's memory.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/memory.h"

namespace {

TEST(MemoryTest, BlocksAreZeroedAlignedAndBoundedByPhysicalMemory) {
  const std::size_t physical = PhysicalMemoryBytes();
  ASSERT_GT(physical, std::size_t{64} << 20);
  for (const bool huge : {true, false}) {
    constexpr std::size_t BYTES = std::size_t{5} << 20;
    auto* block = static_cast<unsigned char*>(AllocateZeroedPages(BYTES, huge));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t{2} << 20), 0U);
    EXPECT_TRUE(std::all_of(block, block + BYTES, [](unsigned char b) { return b == 0; }));
    block[0] = block[BYTES - 1] = 1;  // writable to its last byte
    FreeZeroedPages(block, BYTES);
  }
  // A request the machine cannot hold is refused rather than granted and killed when touched.
  EXPECT_EQ(AllocateZeroedPages(physical + (std::size_t{1} << 20), true), nullptr);
  EXPECT_EQ(AllocateZeroedPages(0, true), nullptr);
  FreeZeroedPages(nullptr, 0);
}

// Whether every small page of the block is backed by memory now.
bool AllPresent(void* block, std::size_t bytes) {
  std::vector<unsigned char> present((bytes + 4095) / 4096);
  if (mincore(block, bytes, present.data()) != 0) return false;
  return std::all_of(present.begin(), present.end(), [](unsigned char page) { return (page & 1) != 0; });
}

// Sizes that are not a whole number of huge pages, split among more threads than pages too.
TEST(MemoryTest, TouchingMakesEveryPagePresentAndZeroingReachesEveryByte) {
  EXPECT_GE(ProcessorCount(), 1);
  for (const auto& [bytes, threads] : {std::pair{(std::size_t{5} << 20) + 4096, 3}, std::pair{std::size_t{4096}, 8},
                                       std::pair{std::size_t{9} << 20, 1}}) {
    auto* block = static_cast<unsigned char*>(AllocateZeroedPages(bytes, true));
    ASSERT_NE(block, nullptr);
    TouchPages(block, bytes, threads);
    EXPECT_TRUE(AllPresent(block, bytes)) << bytes << " bytes on " << threads << " threads";
    EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char b) { return b == 0; }));
    std::fill(block, block + bytes, 0xA5);
    ZeroPages(block, bytes, threads);
    EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char b) { return b == 0; })) << bytes;
    FreeZeroedPages(block, bytes);
  }
}

}  // namespace
