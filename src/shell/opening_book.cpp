// The book file, the search for a position's entries, and the weighted choice among them.
#include "shell/opening_book.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "board/polyglot_key.h"
#include "platform/log.h"
#include "shell/book_entry.h"
#include "shell/options.h"

namespace {

// The open book, or null. Written only by OpenBook; the probe moves its file position.
std::FILE* bookFile = nullptr;

// Book moves kept per probe. A position has at most 218 legal moves; a longer run of
// entries (duplicates in a damaged book) is cut here.
constexpr int MAX_BOOK_CANDIDATES = 256;
// The draw takes 32-bit outputs of the generator, so the total weight must stay below 2^32.
static_assert(std::uint64_t{MAX_BOOK_CANDIDATES} * 0xFFFF < (std::uint64_t{1} << 32));

struct BookCandidate {
  Move move;
  std::uint64_t weight;
};

// Whole entries in the file; trailing bytes short of an entry are not one. 0 when the size
// cannot be had.
std::uint64_t EntryCount(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(file);
  return size > 0 ? static_cast<std::uint64_t>(size) / BOOK_ENTRY_BYTES : 0;
}

// Entry `index`, which must be below EntryCount. False on a failed seek or a short read.
[[nodiscard]] bool ReadEntry(std::FILE* file, std::uint64_t index, BookEntry& entry) {
  BookEntryBytes bytes;
  if (std::fseek(file, static_cast<long>(index * BOOK_ENTRY_BYTES), SEEK_SET) != 0) return false;
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
  entry = DecodeBookEntry(bytes);
  return true;
}

// The index of the first of the `count` entries with `key`. False when none has it or a
// read fails. Searching for the first entry not below the key reads only indices below
// `count`, and lands on the start of the key's run without stepping back.
[[nodiscard]] bool FindFirstEntry(std::FILE* file, std::uint64_t count, std::uint64_t key, std::uint64_t& first) {
  std::uint64_t lo = 0;
  std::uint64_t hi = count;
  BookEntry entry;
  while (lo < hi) {
    const std::uint64_t mid = lo + (hi - lo) / 2;
    if (!ReadEntry(file, mid, entry)) return false;
    if (entry.key < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == count || !ReadEntry(file, lo, entry) || entry.key != key) return false;
  first = lo;
  return true;
}

// One candidate, weighted as Best Line says. `total` is the sum of the weights, above 0.
Move ChooseCandidate(std::array<BookCandidate, MAX_BOOK_CANDIDATES>& candidates, int count, std::uint64_t total) {
  if (bestLine) {
    std::uint64_t top = 0;
    for (int i = 0; i < count; ++i) top = std::max(top, candidates[i].weight);
    // Keep the top-weighted moves in book order; the choice among them is uniform.
    int kept = 0;
    for (int i = 0; i < count; ++i)
      if (candidates[i].weight == top) candidates[kept++] = candidates[i];
    count = kept;
    total = top * static_cast<std::uint64_t>(kept);
  }
  // A uniform r in [0, total): mask the generator's output to the bits total - 1 needs and
  // draw again when it lands at or above total (less than half the draws).
  std::uint64_t mask = total - 1;
  for (int shift = 1; shift < 64; shift *= 2) mask |= mask >> shift;
  std::uint64_t r;
  do {
    r = static_cast<std::uint64_t>(randomGenerator()) & mask;
  } while (r >= total);
  std::uint64_t sum = 0;
  for (int i = 0; i < count; ++i) {
    sum += candidates[i].weight;
    if (sum > r) return candidates[i].move;
  }
  return candidates[count - 1].move;  // not reached: the weights add up to total > r
}

}  // namespace

void OpenBook() {
  if (bookFile != nullptr) {
    std::fclose(bookFile);
    bookFile = nullptr;
  }
  // The name must be a terminated text; a value that filled the whole buffer is no name.
  const bool named = std::memchr(bookFileName.data(), '\0', bookFileName.size()) != nullptr;
  if (ownBook == 1 && named) bookFile = std::fopen(bookFileName.data(), "rb");
}

bool BookIsOpen() { return bookFile != nullptr; }

void SeedBookRandom(std::uint32_t seed) { randomGenerator.seed(seed); }

Move ProbeBook(const Position& pos) {
  // OwnBook is checked here too, so that turning it off without reopening (as the bench
  // does) is enough to keep the book out of a search.
  if (bookFile == nullptr || ownBook != 1) return 0;
  const std::uint64_t key = PolyglotKey(pos);
  const std::uint64_t count = EntryCount(bookFile);
  std::uint64_t index = 0;
  if (count == 0 || !FindFirstEntry(bookFile, count, key, index)) return 0;
  std::array<BookCandidate, MAX_BOOK_CANDIDATES> candidates;
  int candidateCount = 0;
  std::uint64_t total = 0;
  for (; index < count && candidateCount < MAX_BOOK_CANDIDATES; ++index) {
    BookEntry entry;
    if (!ReadEntry(bookFile, index, entry)) return 0;
    if (entry.key != key) break;
    if (entry.weight == 0) continue;  // kept in the book only to be avoided: not checked
    char text[MOVE_TEXT_SIZE];
    BookMoveText(pos, entry.move, text);
    const Move move = LegalMoveFromText(pos, text);
    if (move == 0) {
      // A book that lists an impossible move may have wrong weights too: trust none of it.
      LogMessage("Hey, book seems broken\n");
      return 0;
    }
    candidates[static_cast<std::size_t>(candidateCount++)] = {move, entry.weight};
    total += entry.weight;
    LogMessage("book: %-5s %5d\n", text, entry.weight);
  }
  return total == 0 ? 0 : ChooseCandidate(candidates, candidateCount, total);
}
