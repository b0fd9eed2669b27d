// Developer tool: searches the 4 x 64 line multipliers of the slider scheme and prints them
// as the table in src/board/line_magics.h. Run it only to regenerate that table.
#include <cstdio>
#include <random>

#include "board/line_tables.h"

namespace {

bool MagicWorks(int line, int s, Bitboard magic) {
  std::array<Bitboard, 64> seen{};
  std::array<bool, 64> used{};
  const Bitboard mask = LineMask[line][s];
  Bitboard sub = 0;
  do {
    const auto index = static_cast<int>((sub * magic) >> 58);
    const Bitboard reach = LineReach(line, s, sub);
    if (used[index] && seen[index] != reach) return false;
    used[index] = true;
    seen[index] = reach;
    sub = (sub - mask) & mask;
  } while (sub);
  return true;
}

}  // namespace

int main() {
  std::mt19937_64 random(20261209);
  std::printf("constexpr std::array<std::array<Bitboard, 64>, 4> LineMagic = {{\n");
  for (int line = 0; line < 4; ++line) {
    std::printf("    {{\n");
    for (int s = 0; s < 64; ++s) {
      Bitboard magic = 0;
      if (LineMask[line][s] != 0) do
          magic = random() & random() & random();
        while (!MagicWorks(line, s, magic));
      std::printf("%s0x%016llXULL,%s", s % 4 == 0 ? "        " : " ", static_cast<unsigned long long>(magic),
                  s % 4 == 3 ? "\n" : "");
    }
    std::printf("    }},\n");
  }
  std::printf("}};\n");
  return 0;
}
