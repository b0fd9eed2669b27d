// Zeroed pages for the table: aligned, zeroed, and refused beyond the machine's memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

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

}  // namespace
