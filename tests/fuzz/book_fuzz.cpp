// Fuzz target: arbitrary bytes as a Polyglot book file, probed from a few positions. Any
// move the book gives must be a legal move of the position asked about.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "board/position.h"
#include "engine_setup.h"
#include "fuzz/fuzz_check.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The start position, a main line after 1.e4 e5 2.Nf3 Nc6, one with an en-passant capture
// open (its key includes the file), and one with castling partly gone.
constexpr std::array<std::string_view, 4> PROBED_FENS = {
    START_FEN,
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "r3k2r/pppq1ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPPQ1PPP/R3K2R b Qk - 4 8",
};

std::array<Position, PROBED_FENS.size()> probed;
std::array<char, 64> bookPath;

bool IsLegalMove(const Position& pos, Move m) {
  Move list[MAX_MOVES];
  const int count = GenerateAll(pos, list);
  for (int i = 0; i < count; ++i)
    if (list[i] == m) return MoveIsLegal(pos, m);
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitEngineTables();
  for (std::size_t i = 0; i < PROBED_FENS.size(); ++i)
    Require(SetupFromFen(probed[i], PROBED_FENS[i]) == FenStatus::OK, "probed FEN is valid", PROBED_FENS[i].data());
  // One file, rewritten for every input and removed at exit.
  const char* dir = std::getenv("TMPDIR");
  std::snprintf(bookPath.data(), bookPath.size(), "%s/sarvik-book-fuzz-XXXXXX",
                dir != nullptr && std::string_view(dir).size() < 32 ? dir : "/tmp");
  const int fd = mkstemp(bookPath.data());
  Require(fd >= 0, "temporary book file can be made", bookPath.data());
  close(fd);
  std::atexit([] { std::remove(bookPath.data()); });
  std::snprintf(bookFileName.data(), bookFileName.size(), "%s", bookPath.data());
  ownBook = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(bookPath.data(), "wb");
  Require(file != nullptr, "temporary book file can be written", bookPath.data());
  Require(std::fwrite(data, 1, size, file) == size, "whole input written", bookPath.data());
  std::fclose(file);
  // Reopened so that nothing read from the previous input's file is kept.
  OpenBook();
  Require(BookIsOpen(), "book opens", bookPath.data());
  SeedBookRandom(1);
  for (const int line : {1, 0}) {
    bestLine = line;
    for (std::size_t i = 0; i < probed.size(); ++i) {
      const Move m = ProbeBook(probed[i]);
      Require(m == 0 || IsLegalMove(probed[i], m), "book move is legal", PROBED_FENS[i].data());
    }
  }
  return 0;
}
