// Fuzz target: FEN text into a position, then every generated move made and checked.
// A position the set-up accepts must survive move generation and copy-make with its
// incremental fields equal to a recomputation, and must write back to the same FEN.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "board/position.h"
#include "engine_setup.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Filler for the set-up's output record, so that a field it forgets to write shows up as a
// difference from a set-up into a zeroed record.
constexpr unsigned char STALE_BYTE = 0xA5;

// Each subtraction of a packed pair may borrow one from the opening half (see ScorePair):
// a move subtracts at most three pairs (mover, pawn on promotion, captured piece).
constexpr int MAX_OPEN_LAG_PER_MOVE = 3;

void CheckDerivedFields(const Position& pos, int openLagLimit, const char* fen) {
  for (int side = 0; side < 2; ++side) {
    Require(PopCount(pos.pieces[side][KING]) == 1, "exactly one king per side", fen);
    Bitboard all = 0;
    for (int kind = PAWN; kind <= KING; ++kind) {
      Require((all & pos.pieces[side][kind]) == 0, "a square holds one kind", fen);
      all |= pos.pieces[side][kind];
    }
    Require(all == pos.pieces[side][ALL], "side set is the union of its kinds", fen);
    Require((pos.pieces[side][PAWN] & (RANK_1 | RANK_8)) == 0, "no pawn on a back rank", fen);
  }
  Require((pos.pieces[WHITE][ALL] & pos.pieces[BLACK][ALL]) == 0, "sides disjoint", fen);
  Require(SideInCheck(pos, SideToMove(pos) ^ 1) == 0, "side not to move not in check", fen);
  Require(pos.inCheck == SideInCheck(pos, SideToMove(pos)), "inCheck matches the board", fen);
  Require(pos.key == ComputeKey(pos), "key equals recomputation", fen);
  Require(pos.pawnKey == ComputePawnKey(pos), "pawn key equals recomputation", fen);
  Require(pos.materialKey == ComputeMaterialKey(pos), "material key equals recomputation", fen);
  Require(pos.phase == ComputePhase(pos), "phase equals recomputation", fen);
  const ScorePair fresh = ComputePsqScore(pos);
  Require(EndValue(pos.psqScore) == EndValue(fresh), "endgame psq equals recomputation", fen);
  const int lag = OpenValue(fresh) - OpenValue(pos.psqScore);
  Require(lag >= 0 && lag <= openLagLimit, "opening psq within the borrow lag", fen);
  if (pos.epSquare) {
    const Bitboard behind = SideToMove(pos) == WHITE ? 0x0000FF0000000000ULL : 0x0000000000FF0000ULL;
    Require(PopCount(pos.epSquare) == 1 && (pos.epSquare & behind) != 0, "en-passant square on rank 6 or 3", fen);
    Require(((pos.pieces[WHITE][ALL] | pos.pieces[BLACK][ALL]) & pos.epSquare) == 0, "en-passant square empty", fen);
  }
}

// Written out and read back, a position keeps its board, side, keys and check state.
void CheckFenRoundTrip(const Position& pos) {
  FenText text;
  PositionToFen(pos, text);
  Position again;
  Require(SetupFromFen(again, text.data(), pos.chess960 != 0) == FenStatus::OK, "written FEN is accepted", text.data());
  Require(again.pieces == pos.pieces, "FEN round trip keeps the board", text.data());
  Require(SideToMove(again) == SideToMove(pos), "FEN round trip keeps the side", text.data());
  Require(again.key == pos.key, "FEN round trip keeps the key", text.data());
  Require(again.epSquare == pos.epSquare, "FEN round trip keeps en passant", text.data());
  Require(again.inCheck == pos.inCheck, "FEN round trip keeps check", text.data());
  FenText twice;
  PositionToFen(again, twice);
  Require(std::strcmp(text.data(), twice.data()) == 0, "FEN writing is stable", text.data());
}

bool Contains(const Move* list, int count, Move m) { return std::find(list, list + count, m) != list + count; }

// The search's generators write only moves the full generator writes too.
void CheckSearchGenerators(const Position& pos, const Move* all, int allCount, const char* fen) {
  Move list[MAX_MOVES];
  int count = GenerateCaptures(pos, list);
  for (int i = 0; i < count; ++i) Require(Contains(all, allCount, list[i]), "capture is a generated move", fen);
  if (pos.inCheck) {
    count = GenerateEvasions(pos, list);
    for (int i = 0; i < count; ++i) Require(Contains(all, allCount, list[i]), "evasion is a generated move", fen);
  } else {
    count = GenerateCapturesAndChecks(pos, list);
    for (int i = 0; i < count; ++i) Require(Contains(all, allCount, list[i]), "check is a generated move", fen);
  }
  for (int i = 0; i < allCount; ++i)
    if (MoveKindOf(all[i]) != MOVE_EN_PASSANT)
      Require(IsPseudoLegal(pos, all[i]) == 1, "generated move is pseudo-legal", fen);
}

// Same status; on success the same record whatever the output held before.
void CheckSetupIsFresh(std::string_view text, const Position& zeroed, FenStatus status, bool chess960) {
  Position stale;
  std::memset(static_cast<void*>(&stale), STALE_BYTE, sizeof stale);
  Require(SetupFromFen(stale, text, chess960) == status, "set-up status does not depend on the record");
  if (status != FenStatus::OK) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&stale);
    Require(std::all_of(bytes, bytes + sizeof stale, [](unsigned char b) { return b == STALE_BYTE; }),
            "a refused FEN leaves the record untouched");
    return;
  }
  Require(stale.ctm == zeroed.ctm && stale.inCheck == zeroed.inCheck && stale.pieces == zeroed.pieces &&
              stale.castleMask == zeroed.castleMask && stale.epSquare == zeroed.epSquare && stale.key == zeroed.key &&
              stale.pawnKey == zeroed.pawnKey && stale.materialKey == zeroed.materialKey &&
              stale.psqScore == zeroed.psqScore && stale.phase == zeroed.phase && stale.lastMove == zeroed.lastMove &&
              stale.movedKind == zeroed.movedKind && stale.capturedKind == zeroed.capturedKind &&
              stale.chess960 == zeroed.chess960 && stale.castleKing == zeroed.castleKing &&
              stale.castleRook == zeroed.castleRook && stale.halfmoveClock == zeroed.halfmoveClock &&
              stale.parent == zeroed.parent,
          "set-up writes every field");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitEngineTables();
  return 0;
}

namespace {

// One FEN in one mode: the standard game, or Chess960 (Shredder and X-FEN castling fields).
void CheckFen(std::string_view text, bool chess960) {
  Position pos{};
  const FenStatus status = SetupFromFen(pos, text, chess960);
  CheckSetupIsFresh(text, pos, status, chess960);
  if (status != FenStatus::OK) return;
  FenText fen;
  PositionToFen(pos, fen);
  CheckDerivedFields(pos, 0, fen.data());
  CheckFenRoundTrip(pos);

  Move list[MAX_MOVES];
  const int count = GenerateAll(pos, list);
  Require(count >= 0 && count <= MAX_MOVES, "move count within the list", fen.data());
  for (int i = 0; i < count; ++i) {
    Require(std::count(list, list + count, list[i]) == 1, "no move generated twice", fen.data());
    Position child;
    Require(MakeMove(pos, child, list[i]) == 1, "a generated move moves a piece", fen.data());
    const bool kingSafe = SideInCheck(child, SideToMove(pos)) == 0;
    Require(MoveIsLegal(pos, list[i]) == kingSafe, "legality test agrees with making the move", fen.data());
    if (!kingSafe) continue;
    child.inCheck = SideInCheck(child, SideToMove(child));
    Require(SideToMove(child) != SideToMove(pos), "the move passes the turn", fen.data());
    Require(child.parent == &pos, "the child points at its parent", fen.data());
    CheckDerivedFields(child, MAX_OPEN_LAG_PER_MOVE, fen.data());
    CheckFenRoundTrip(child);
  }
  CheckSearchGenerators(pos, list, count, fen.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFen(text, false);
  CheckFen(text, true);
  return 0;
}
