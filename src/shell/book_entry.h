// One entry of a Polyglot opening book: its 16-byte layout and the text of its move.
#pragma once

#include <array>
#include <cstdint>

struct Position;

// 16 bytes in the file, every field big-endian; a book's entries are sorted by key.
//  bytes  0-7   key: PolyglotKey of the position
//  bytes  8-9   move (below)
//  bytes 10-11  weight, unsigned; 0 means never play it
//  bytes 12-15  learn: not read
// Move field:
//  bits  0-2   destination file
//  bits  3-5   destination rank
//  bits  6-8   origin file
//  bits  9-11  origin rank
//  bits 12-14  promotion: 0 none, 1 knight, 2 bishop, 3 rook, 4 queen
// The low 12 bits are the origin and destination squares exactly as in a Move code.
struct BookEntry {
  std::uint64_t key;
  std::uint16_t move;
  std::uint16_t weight;
};

constexpr int BOOK_ENTRY_BYTES = 16;
using BookEntryBytes = std::array<unsigned char, BOOK_ENTRY_BYTES>;

// Assembled from the bytes in file order, so the result is the same on any host.
constexpr BookEntry DecodeBookEntry(const BookEntryBytes& bytes) {
  const auto field = [&bytes](int first, int count) {
    std::uint64_t value = 0;
    for (int i = first; i < first + count; ++i) value = value << 8 | bytes[static_cast<std::size_t>(i)];
    return value;
  };
  return {field(0, 8), static_cast<std::uint16_t>(field(8, 2)), static_cast<std::uint16_t>(field(10, 2))};
}
static_assert(DecodeBookEntry({0x46, 0x3b, 0x96, 0x18, 0x16, 0x91, 0xfc, 0x9c, 0x03, 0x1c, 0x01, 0x02, 9, 9, 9, 9})
                  .key == 0x463b96181691fc9cULL);
static_assert(DecodeBookEntry({0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x1c, 0x01, 0x02, 9, 9, 9, 9}).move == 0x031c);  // e2e4
static_assert(DecodeBookEntry({0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x1c, 0x01, 0x02, 9, 9, 9, 9}).weight == 258);

// The entry's move as coordinate text ("e2e4", "a7a8q") into a buffer of at least 6 bytes.
// The format writes castling as the king taking its own rook ("e1h1"); while that side's king
// stands on its start square the text becomes the king's two-square step ("e1g1"). A
// promotion code above 4 gives a text that matches no move.
void BookMoveText(const Position& pos, std::uint16_t move, char* text);
