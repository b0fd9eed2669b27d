// The "position" command and the game line it builds.
#include "shell/game.h"

#include <cassert>
#include <cstdio>

#include "shell/options.h"

// GameStack[0] holds the root of the game and each later slot the position after one more move;
// gamePly indexes the current one.
std::array<Position, GAME_STACK_CAPACITY> GameStack;
int gamePly = 0;

void ResetGameLine() {
  [[maybe_unused]] const FenStatus status = SetupFromFen(GameStack[0], START_FEN, chess960Option != 0);
  assert(status == FenStatus::OK);
  gamePly = 0;
}

namespace {

// Returns tokens.count when the word is absent, so a missing "moves" makes the move list start
// past the end and stay empty.
int FindWord(const TokenList& tokens, int from, std::string_view word) {
  for (int i = from; i < tokens.count; ++i)
    if (tokens.words[i] == word) return i;
  return tokens.count;
}

void ApplyMoves(const TokenList& tokens, int first) {
  for (int i = first; i < tokens.count; ++i) {
    const std::string_view text = tokens.words[i];
    // A move is applied only while gamePly + 1 is still a valid slot; the moves before it stay
    // applied.
    if (gamePly + 1 >= GAME_STACK_CAPACITY) {
      std::printf("info string game line is full, move %.*s and later refused\n", static_cast<int>(text.size()),
                  text.data());
      return;
    }
    // TextToMove fills the next slot. On an illegal move the line keeps the moves accepted so far,
    // and the rest are dropped.
    if (!TextToMove(GameStack[gamePly], GameStack[gamePly + 1], text)) {
      std::printf("info string illegal move %.*s\n", static_cast<int>(text.size()), text.data());
      return;
    }
    ++gamePly;
  }
}

}  // namespace

void PositionCommand(const TokenList& tokens) {
  const std::string_view kind = tokens.count > 1 ? tokens.words[1] : std::string_view();
  if (kind != "startpos" && kind != "fen") {
    std::fprintf(stderr, "Error here!\n");
    return;
  }
  const int movesAt = FindWord(tokens, 2, "moves");
  if (kind == "startpos") {
    ResetGameLine();
  } else {
    // "fen" followed directly by "moves", or by nothing at all, leaves no FEN fields to parse.
    if (movesAt == 2) {
      std::printf("info string invalid FEN: no fields\n");
      return;
    }
    // Parsed into a fresh record so that a bad FEN leaves the game line as it was.
    const std::string_view fen = TokenSpan(tokens, 2, movesAt - 1);
    Position fresh;
    const FenStatus status = SetupFromFen(fresh, fen, chess960Option != 0);
    if (status != FenStatus::OK) {
      if (status == FenStatus::BAD_SIDE)
        std::fprintf(stderr, "Error in ctm for fen \"%.*s\"\n", static_cast<int>(fen.size()), fen.data());
      std::printf("info string invalid FEN: %s\n", FenStatusText(status));
      return;
    }
    GameStack[0] = fresh;
    gamePly = 0;
  }
  // With no "moves" word, movesAt + 1 lies past the last token and no move is applied.
  ApplyMoves(tokens, movesAt + 1);
}
