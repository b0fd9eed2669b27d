// The "d" and "go perft" commands.
#include "shell/inspect.h"

#include <cinttypes>
#include <cstdio>

#include "board/perft.h"
#include "shell/clock.h"
#include "shell/game.h"
#include "shell/numbers.h"
#include "platform/log.h"

// Ranks are printed from 8 down to 1 and files from a to h, so rank 1 ends up at the bottom; each
// cell holds the character PieceLetter picks from the given letter string for that square.
void ShowPosition() {
  const Position& pos = GameStack[gamePly];
  std::printf("\n +---+---+---+---+---+---+---+---+\n");
  for (int rank = 7; rank >= 0; --rank) {
    std::printf(" |");
    for (int file = 0; file < 8; ++file) std::printf(" %c |", PieceLetter(pos, MakeSquare(file, rank), "PNBRQKpnbrqk "));
    std::printf(" %d\n +---+---+---+---+---+---+---+---+\n", rank + 1);
  }
  std::printf("   a   b   c   d   e   f   g   h\n\n");
  FenText fen;
  PositionToFen(pos, fen);
  std::printf("Fen: %s\n", fen.data());
  // Each 64-bit key is printed as 16 upper-case hex digits, zero-padded, so every key shows at
  // full width.
  std::printf("Key: %016" PRIX64 "\n", pos.key);
  std::printf("Pawn key: %016" PRIX64 "\n", pos.pawnKey);
  std::printf("Material key: %016" PRIX64 "\n", pos.materialKey);
  std::printf("Side to move: %s\n", SideToMove(pos) == WHITE ? "white" : "black");
  std::printf("In check: %s\n", pos.inCheck ? "yes" : "no");
  std::fflush(stdout);
}

void PerftCommand(const TokenList& tokens) {
  // IsInteger accepts a sign, so "-1" passes the format test and is refused only by the sign
  // check.
  if (tokens.count < 3 || !IsInteger(tokens.words[2]) || ParseIntSaturating(tokens.words[2]) < 0) {
    std::printf("info string go perft needs a depth of 0 or more\n");
    std::fflush(stdout);
    return;
  }
  const int depth = ParseIntSaturating(tokens.words[2]);
  const Position& pos = GameStack[gamePly];
  const double start = Clock();
  // At depth 0 the root itself is the single leaf, and the move loop is skipped.
  std::uint64_t total = depth == 0 ? 1 : 0;
  if (depth > 0) {
    Move list[MAX_MOVES];
    const int count = GenerateAll(pos, list);
    Position next;
    for (int i = 0; i < count; ++i) {
      // Moves that MoveIsLegal refuses are skipped, so they are neither printed nor counted.
      if (!MoveIsLegal(pos, list[i])) continue;
      MakeMove(pos, next, list[i]);
      // Each legal root move's leaf count is printed beside its move text and added to the total.
      const std::uint64_t leaves = Perft(next, depth - 1);
      char text[8];
      MoveToText(list[i], text);
      std::printf("%s: %" PRIu64 "\n", text, leaves);
      total += leaves;
    }
  }
  std::printf("\nNodes searched: %" PRIu64 "\n", total);
  std::fflush(stdout);
  // The timing goes only to the log; stdout gets just the per-move counts and the total.
  LogMessage("perft %d: %" PRIu64 " leaves in %.3f s\n", depth, total, Clock() - start);
}
