// The "d" and "go perft" commands.
#include "shell/debug_commands.h"

#include <cinttypes>
#include <cstdio>

#include "board/perft.h"
#include "eval/eval.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "shell/game.h"
#include "shell/search_control.h"

// Shows GameStack[gamePly], the position the last "position" command set up. Ranks print from 7
// down to 0, so rank 1 comes out at the bottom. The letter table lists the white pieces, then the
// black pieces, then a space.
void ShowPosition() {
  const Position& pos = GameStack[gamePly];
  std::printf("\n +---+---+---+---+---+---+---+---+\n");
  for (int rank = 7; rank >= 0; --rank) {
    std::printf(" |");
    for (int file = 0; file < 8; ++file)
      std::printf(" %c |", PieceLetter(pos, MakeSquare(file, rank), "PNBRQKpnbrqk "));
    std::printf(" %d\n +---+---+---+---+---+---+---+---+\n", rank + 1);
  }
  std::printf("   a   b   c   d   e   f   g   h\n\n");
  FenText fen;
  PositionToFen(pos, fen);
  std::printf("Fen: %s\n", fen.data());
  std::printf("Key: %016" PRIX64 "\n", pos.key);
  std::printf("Pawn key: %016" PRIX64 "\n", pos.pawnKey);
  std::printf("Material key: %016" PRIX64 "\n", pos.materialKey);
  std::printf("Side to move: %s\n", SideToMove(pos) == WHITE ? "white" : "black");
  std::printf("In check: %s\n", pos.inCheck ? "yes" : "no");
  std::fflush(stdout);
}

namespace {

// One table row holds each side's opening and ending values, then White minus Black for each
// phase. Example: White open 120 and Black open 80 print a difference of 40.
void PrintTermRow(const char* name, ScorePair white, ScorePair black) {
  std::printf("%-14s| %6d %6d | %6d %6d | %6d %6d\n", name, OpenValue(white), EndValue(white), OpenValue(black),
              EndValue(black), OpenValue(white) - OpenValue(black), EndValue(white) - EndValue(black));
}

// The pawn terms are folded into one pair with ScoreAdd, because the table gives pawns a single
// row.
ScorePair SumOf(const PawnTerms& terms) {
  ScorePair sum = 0;
  for (const ScorePair term : terms) sum = ScoreAdd(sum, term);
  return sum;
}

}  // namespace

// The breakdown comes from EvaluateTraced, while the final "Evaluation" line comes from a separate
// Evaluate call. When trace.special is set, only the ending evaluator's result is printed in place
// of the term table.
void ShowEvaluation() {
  const Position& pos = GameStack[gamePly];
  EvalTrace trace;
  EvaluateTraced(pos, trace);
  const int result = Evaluate(pos);
  if (trace.special) {
    std::printf("Ending evaluator: %d centipawns for the side to move\n", trace.result);
  } else {
    // These names must stay in the index order of trace.terms, one for each of the TERM_COUNT
    // terms.
    constexpr const char* TERM_NAMES[TERM_COUNT] = {"Castling", "Knights",     "Bishops",      "Rooks",
                                                    "Mobility", "King safety", "Pawn threats", "Passed pawns",
                                                    "Threats",  "Bishop pair"};
    std::printf("Term          |     White     |     Black     |  White-Black\n");
    std::printf("(millipawns)  |   Open    End |   Open    End |   Open    End\n");
    PrintTermRow("Material", trace.material[WHITE], trace.material[BLACK]);
    PrintTermRow("Pawns", SumOf(trace.pawnTerms[WHITE]), SumOf(trace.pawnTerms[BLACK]));
    for (int term = 0; term < TERM_COUNT; ++term)
      PrintTermRow(TERM_NAMES[term], trace.terms[WHITE][term], trace.terms[BLACK][term]);
    std::printf("Phase: %d of 24\n", trace.phase);
    std::printf("Blended: %d (1/24 millipawns, White's view, ending bonus %d included)\n", trace.blended,
                trace.endingBonus);
    std::printf("Ending table scale: %.2f\n", trace.endingScale);
    std::printf("Opposite-coloured bishops: %s\n", trace.oppositeBishops ? "yes" : "no");
    std::printf("Scaled: %d (scale %.2f and material scaling applied)\n", trace.scaled, trace.scale);
    std::printf("Tempo: %d millipawns for the side to move\n", trace.tempo);
  }
  std::printf("Evaluation: %d (side to move)\n", result);
  std::fflush(stdout);
}

void PerftCommand(const TokenList& tokens) {
  // The depth is read only when token 2 is an integer of 0 or more; anything else gets an info
  // string and no count.
  if (tokens.count < 3 || !IsInteger(tokens.words[2]) || ParseIntSaturating(tokens.words[2]) < 0) {
    std::printf("info string go perft needs a depth of 0 or more\n");
    std::fflush(stdout);
    return;
  }
  const int depth = ParseIntSaturating(tokens.words[2]);
  const Position& pos = GameStack[gamePly];
  const double start = Clock();
  // Depth 0 counts the root itself as one leaf and prints no moves, only the total.
  std::uint64_t total = depth == 0 ? 1 : 0;
  if (depth > 0) {
    Move list[MAX_MOVES];
    const int count = GenerateLegal(pos, list);
    Position next;
    for (int i = 0; i < count; ++i) {
      // MakeMove writes the child into `next` and leaves `pos` as it is, so one `next` record is
      // reused for every root move.
      MakeMove(pos, next, list[i]);
      const std::uint64_t leaves = Perft(next, depth - 1);
      char text[MOVE_TEXT_SIZE];
      MoveToText(list[i], text);
      std::printf("%s: %" PRIu64 "\n", text, leaves);
      total += leaves;
    }
  }
  std::printf("\nNodes searched: %" PRIu64 "\n", total);
  std::fflush(stdout);
  // The elapsed time goes only to the log; standard output shows just the counts.
  LogMessage("perft %d: %" PRIu64 " leaves in %.3f s\n", depth, total, Clock() - start);
}
