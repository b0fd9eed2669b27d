// Shared parts of the search nodes.
#include "search/node_support.h"

#include <algorithm>
#include <cassert>

#include "eval/eval_masks.h"
#include "platform/clock.h"
#include "search/fifty_move_rule.h"
#include "search/move_picker.h"
#include "search/search_params.h"
#include "search/search_tables.h"
#include "search/static_exchange.h"
#include "search/transposition_table.h"
#include "shell/search_control.h"

namespace {

bool StopNow() {
  stopFlag = 1;
  return true;
}

bool NodeLimitReached(const SearchThread& thread) {
  return (thread.pollCounter & NODE_TOTAL_INTERVAL_MASK) == 0 && TotalNodes() >= nodeLimit;
}

}  // namespace

bool PollStops() {
  if (stopFlag) return true;
  SearchThread& thread = *searchThread;
  if ((++thread.pollCounter & CLOCK_INTERVAL_MASK) != 0 || pollingSuppressed) return false;
  // While pondering no limit applies; only "stop" (read by the main thread) ends the search.
  if (thread.isHelper) {
    if (ponderingFlag || !NodeLimitReached(thread)) return false;
    return StopNow();
  }
  const double now = Clock();
  if (now >= thread.nextInputPoll || (thread.pollCounter & INPUT_INTERVAL_MASK) == 0) {
    thread.nextInputPoll = now + INPUT_INTERVAL_SECONDS;
    HandleInput();
    if (stopFlag) return true;
  }
  if (ponderingFlag) return false;
  if (now >= hardDeadline || NodeLimitReached(thread)) return StopNow();
  // A chosen strength's few nodes: its budget checked at every poll, and spent no faster than
  // its pace (waiting answers the input).
  if (pacedNodesPerSecond > 0) {
    const std::uint64_t nodes = TotalNodes();
    if (nodes >= nodeLimit) return StopNow();
    for (double t = now; static_cast<double>(nodes) > (t - paceStart) * pacedNodesPerSecond; t = Clock()) {
      if (t >= hardDeadline) return StopNow();
      SleepOneMillisecond();
      HandleInput();
      if (stopFlag) return true;
    }
  }
  return false;
}

int ReductionColumn(const Position& pos, Move move, int newDepth, int lateMoves) {
  const bool losing = newDepth / ONE_PLY > LOSING_MOVE_PLIES && StaticExchange(pos, move, 0) < 0;
  const int last = static_cast<int>(lmrTable[0][0].size()) - 1;
  return std::min(lateMoves + (losing ? LOSING_MOVE_COLUMNS : 0), last);
}

bool IsRepetition(const Position& child) {
  const Position* p = child.parent;
  // Nothing before the last capture or pawn move can come back, and everything after it can,
  // however far back in the game it lies.
  for (int back = 1; p && back <= child.halfmoveClock; ++back, p = p->parent) {
    if (p->lastMove == 0 && p->parent) break;  // a null move ends the comparable line
    if (back % 2 == 0 && p->key == child.key) return true;
  }
  return false;
}

int RepetitionScore(int ply) { return ply % 2 == 0 ? -searchParams.drawScore : searchParams.drawScore; }

bool IsTactical(const Position& pos, Move move) {
  const int kind = MoveKindOf(move);
  return kind == MOVE_EN_PASSANT || kind >= MOVE_PROMO_QUEEN ||
         (pos.pieces[SideToMove(pos) ^ 1][ALL] & Bit(MoveTo(move)));
}

bool GivesDirectCheck(const Position& pos, Move move) {
  const int s = SideToMove(pos);
  const Bitboard enemyKing = pos.pieces[s ^ 1][KING];
  const int to = MoveTo(move);
  const int kind = MoveKindOf(move);
  const int type = kind >= MOVE_PROMO_QUEEN ? PROMOTION_PIECE[kind] : PieceTypeOn(pos, s, MoveFrom(move));
  const Bitboard occ = ((pos.pieces[WHITE][ALL] | pos.pieces[BLACK][ALL]) & ~Bit(MoveFrom(move))) | Bit(to);
  switch (type) {
    case PAWN: return PawnAttacks(Bit(to), s) & enemyKing;
    case KNIGHT: return KnightAttacks[to] & enemyKing;
    case BISHOP: return BishopAttacks(to, occ) & enemyKing;
    case ROOK: return RookAttacks(to, occ) & enemyKing;
    case QUEEN: return (BishopAttacks(to, occ) | RookAttacks(to, occ)) & enemyKing;
    default: return false;
  }
}

namespace {

// Whether the move may leave the mover's own king attacked. Out of check, only a king move, en
// passant (which empties two squares of a rank) or a move off a line through the king can;
// every other move is legal without looking at the enemy's pieces.
bool MayExposeKing(const Position& pos, Move move) {
  const Bitboard king = pos.pieces[SideToMove(pos)][KING];
  return pos.inCheck || !king || MoveKindOf(move) == MOVE_EN_PASSANT ||
         (Bit(MoveFrom(move)) & (king | QueenLines[BitScan(king)])) != 0;
}

// Whether the move may give check: only from a square on a line or a knight's jump from the
// enemy king, by uncovering a line through it, or by castling, en passant or promotion.
bool MayGiveCheck(const Position& pos, Move move) {
  const Bitboard king = pos.pieces[SideToMove(pos) ^ 1][KING];
  if (!king || MoveKindOf(move) > MOVE_DOUBLE_STEP) return true;
  const int to = MoveTo(move);
  return ((Bit(MoveFrom(move)) | Bit(to)) & QueenLines[BitScan(king)]) != 0 || (KnightAttacks[to] & king) != 0;
}

}  // namespace

bool MakeLegalMove(const Position& pos, Position& child, Move move) {
  const int mover = SideToMove(pos);
  MakeMove(pos, child, move);
  if (MayExposeKing(pos, move) && SideInCheck(child, mover)) return false;
  assert(!SideInCheck(child, mover));
  PrefetchTransTable(TableKey(child));
  CountNode();
  child.inCheck = MayGiveCheck(pos, move) ? SideInCheck(child, mover ^ 1) : 0;
  assert(child.inCheck == SideInCheck(child, mover ^ 1));
  return true;
}

void MakeNullMove(const Position& pos, Position& child) {
  MakeMove(pos, child, 0);
  CountNode();
}

int CountEvasions(const Position& pos) {
  MovePicker picker;
  InitPicker(picker, pos, PICK_EVASIONS, 0, 0, 0);
  int count = 0;
  Position child;
  for (Move move; (move = NextMove(picker)) != 0;) {
    if (!MakeLegalMove(pos, child, move)) continue;
    ++count;
  }
  return count;
}

namespace {

// Whether the mover wins material by taking the defender's piece on `target` from `from`.
bool WinningCapture(const Position& child, int from, int target) {
  return StaticExchange(child, MakeMoveCode(from, target, MOVE_NORMAL), 1) > 0;
}

// 1 when some piece of `targets` is reachable from t in `reach` and its capture wins.
int WinningTarget(const Position& child, int t, Bitboard reach, Bitboard targets) {
  for (Bitboard b = reach & targets; b; b &= b - 1)
    if (WinningCapture(child, t, BitScan(b))) return 1;
  return 0;
}

}  // namespace

int MoveThreatens(const Position& child) {
  if (child.lastMove == 0) return 0;
  const int t = MoveTo(child.lastMove);
  const int mover = SideToMove(child) ^ 1;
  const auto& d = child.pieces[mover ^ 1];
  const Bitboard occ = child.pieces[WHITE][ALL] | child.pieces[BLACK][ALL];
  switch (PieceTypeOn(child, mover, t)) {
    case PAWN: return PawnAttacks(Bit(t), mover) & (d[ALL] & ~d[PAWN]) ? 2 : 0;
    case KNIGHT:
      if (KnightAttacks[t] & (d[ROOK] | d[QUEEN])) return 2;
      return WinningTarget(child, t, KnightAttacks[t], d[PAWN] | d[BISHOP]);
    case BISHOP:
      if (BishopAttacks(t, occ) & (d[ROOK] | d[QUEEN])) return 2;
      return WinningTarget(child, t, BishopAttacks(t, occ), d[PAWN] | d[KNIGHT]);
    case ROOK:
      if (RookAttacks(t, occ) & d[QUEEN]) return 2;
      return WinningTarget(child, t, RookAttacks(t, occ), d[PAWN] | d[KNIGHT] | d[BISHOP]);
    case QUEEN: return WinningTarget(child, t, BishopAttacks(t, occ) | RookAttacks(t, occ), d[ALL] & ~d[QUEEN]);
    case KING: return WinningTarget(child, t, KingAttacks[t], d[ALL]);
    default: return 0;
  }
}

void CopyPv(PvLine& line, Move move, const PvLine& child) {
  assert(move != 0);
  line[0] = move;
  int i = 0;
  for (; i < PV_LENGTH - 2 && child[i]; ++i) line[i + 1] = child[i];
  line[i + 1] = 0;
}

bool SkippedUnderPromotion(const Position& pos, Move move) {
  const int kind = MoveKindOf(move);
  if (kind < MOVE_PROMO_KNIGHT) return false;
  return !(kind == MOVE_PROMO_KNIGHT && (KnightAttacks[MoveTo(move)] & pos.pieces[SideToMove(pos) ^ 1][KING]));
}

bool IsSafePawnAdvance(const Position& pos, Move move) {
  const int s = SideToMove(pos);
  if (!(pos.pieces[s][PAWN] & Bit(MoveFrom(move)))) return false;
  // Ahead on the neighbouring files there is no enemy pawn that could ever attack it.
  const int to = MoveTo(move);
  return !(PassedSpan[s][to] & NeighbourFiles[FileOf(to)] & pos.pieces[s ^ 1][PAWN]);
}
