// NextMove: lazy stages, ordering scores and the deferral of losing moves.
#include "search/move_picker.h"

#include <cassert>

#include "board/search_movegen.h"
#include "search/history.h"
#include "search/static_exchange.h"

namespace {

// The codes stored in STAGES; none is 0, so a stageCode of 0 (set by InitPicker) means no stage
// has run yet and counts as not deferrable.
enum Stage : int {
  STAGE_HASH = 1,
  STAGE_CAPTURES = 2,
  STAGE_KILLER1 = 3,
  STAGE_KILLER2 = 4,
  STAGE_QUIETS = 5,
  STAGE_EVASIONS = 6,
  STAGE_CAPTURES_AND_CHECKS = 7,
  STAGE_DEFERRED = 8,
  STAGE_END = 9,
};

// [picker kind]: the stages in order, ended by STAGE_END.
constexpr int STAGES[5][8] = {
    {STAGE_HASH, STAGE_CAPTURES, STAGE_KILLER1, STAGE_KILLER2, STAGE_QUIETS, STAGE_DEFERRED, STAGE_END},
    {STAGE_HASH, STAGE_CAPTURES_AND_CHECKS, STAGE_DEFERRED, STAGE_END},
    {STAGE_HASH, STAGE_CAPTURES_AND_CHECKS, STAGE_END},
    {STAGE_HASH, STAGE_CAPTURES, STAGE_END},
    {STAGE_HASH, STAGE_EVASIONS, STAGE_DEFERRED, STAGE_END},
};

// Ordering scores live in the upper 16 bits of an entry, so every score must fit a signed 16-bit
// value; the hash move outranks promotions.
constexpr int HASH_MOVE_SCORE = 30000;
constexpr int PROMOTION_SCORE = 29998;
constexpr int EN_PASSANT_SCORE = 14;

// The score's two's-complement bits fill the upper half and ScoreOf reads them back through int16,
// so -2 is stored as 0xFFFE and read as -2.
std::uint32_t WithScore(Move move, int score) {
  return static_cast<std::uint32_t>(move & 0xFFFF) | (static_cast<std::uint32_t>(score) << 16);
}

int ScoreOf(std::uint32_t entry) { return static_cast<std::int16_t>(entry >> 16); }

// Insertion sort on the signed score, best first; equal scores keep their order.
void SortByScore(std::uint32_t* first, int count) {
  // Comparing with a strict less-than stops at an equal score, which keeps equal entries in their
  // generation order.
  for (int i = 1; i < count; ++i) {
    const std::uint32_t entry = first[i];
    int j = i - 1;
    for (; j >= 0 && ScoreOf(first[j]) < ScoreOf(entry); --j) first[j + 1] = first[j];
    first[j + 1] = entry;
  }
}

// An en-passant target square is empty, so this is false for en passant.
bool IsCapture(const Position& pos, Move move) { return pos.pieces[SideToMove(pos) ^ 1][ALL] & Bit(MoveTo(move)); }

// Score of a move of a tactical list; `quietScore` scores the non-captures.
template <typename QuietScore>
void ScoreTactical(MovePicker& p, QuietScore quietScore) {
  for (int i = 0; i < p.count; ++i) {
    const Move move = static_cast<Move>(p.moves[i] & 0xFFFF);
    const int kind = MoveKindOf(move);
    int score;
    // En passant is tested first because IsCapture misses it, and the hash move before promotions
    // so that a promoting hash move gets the higher score.
    if (kind == MOVE_EN_PASSANT)
      score = EN_PASSANT_SCORE;
    else if (move == p.hashMove)
      score = HASH_MOVE_SCORE;
    else if (kind >= MOVE_PROMO_QUEEN)
      score = PROMOTION_SCORE;
    else if (IsCapture(*p.position, move))
      score = CaptureScore(*p.position, move);
    else
      score = quietScore(move);
    p.moves[i] = WithScore(move, score);
  }
  SortByScore(p.moves.data(), p.count);
}

void LoadList(MovePicker& p, const Move* list, int count, int start) {
  assert(start + count <= static_cast<int>(p.moves.size()));
  for (int i = 0; i < count; ++i) p.moves[start + i] = static_cast<std::uint32_t>(list[i]);
  p.count = start + count;
  p.cursor = start;
}

bool WasTried(const MovePicker& p, Move move) {
  for (int i = 0; i < p.triedCount; ++i)
    if (p.tried[i] == move) return true;
  return false;
}

// Runs one stage. Returns the move of a single-move stage that is playable, 0 otherwise
// (the stage's list, if any, is then loaded).
Move RunStage(MovePicker& p, int stage) {
  const Position& pos = *p.position;
  Move list[MAX_MOVES];
  switch (stage) {
    case STAGE_HASH:
    case STAGE_KILLER1:
    case STAGE_KILLER2: {
      // A reference, so clearing it also clears the picker's field: a cleared hash move no longer
      // matches in ScoreTactical.
      Move& move = stage == STAGE_HASH ? p.hashMove : stage == STAGE_KILLER1 ? p.killer1 : p.killer2;
      if (move == 0) return 0;
      // An en-passant code is never tried early: its validity needs the en-passant square.
      if (MoveKindOf(move) == MOVE_EN_PASSANT) {
        move = 0;
        return 0;
      }
      // A killer equal to the hash move, or one that captures or promotes here, has been or
      // will be returned by another stage: never return a move twice.
      if (stage != STAGE_HASH && (WasTried(p, move) || IsCapture(pos, move) || MoveKindOf(move) >= MOVE_PROMO_QUEEN)) {
        move = 0;
        return 0;
      }
      // Recorded before the legality test, so a move rejected here is also skipped when it turns
      // up in a later list; each row runs these stages once, so at most three of the four slots
      // fill.
      p.tried[p.triedCount++] = move;
      return IsPseudoLegal(pos, move) ? move : 0;
    }
    case STAGE_CAPTURES:
      LoadList(p, list, GenerateCaptures(pos, list), 0);
      ScoreTactical(p, [](Move) { return 0; });
      return 0;
    case STAGE_QUIETS: {
      // After the deferred moves, so that they stay intact for their own stage.
      const int start = p.deferredCount;
      // With at most MAX_MOVES deferred entries in front, the start plus the quiet count stays
      // within the 2 * MAX_MOVES entries the assertion in LoadList checks.
      LoadList(p, list, GenerateQuiets(pos, list), start);
      const int side = SideToMove(pos);
      for (int i = start; i < p.count; ++i) {
        const Move move = static_cast<Move>(p.moves[i]);
        p.moves[i] = WithScore(move, HistoryScore(side, PieceTypeOn(pos, side, MoveFrom(move)), MoveTo(move)));
      }
      SortByScore(p.moves.data() + start, p.count - start);
      return 0;
    }
    case STAGE_EVASIONS:
      LoadList(p, list, GenerateEvasions(pos, list), 0);
      // Non-capturing evasions order first killer 2, second killer 1, others 0; captures still use
      // CaptureScore.
      ScoreTactical(p, [&p](Move move) { return move == p.killer1 ? 2 : move == p.killer2 ? 1 : 0; });
      return 0;
    case STAGE_CAPTURES_AND_CHECKS:
      LoadList(p, list, GenerateCapturesAndChecks(pos, list), 0);
      ScoreTactical(p, [](Move) { return 0; });
      return 0;
    case STAGE_DEFERRED:
      // The deferred moves were written raw to the front, so the list is simply re-read from 0;
      // this stage is not deferrable, so each is now returned.
      p.count = p.deferredCount;
      p.cursor = 0;
      return 0;
    default: return 0;
  }
}

}  // namespace

// With victim type v and attacker type a the score is 16v - 2a: between two captures, a victim one
// type higher adds 16, which outweighs any attacker difference of fewer than 8 types.
int CaptureScore(const Position& pos, Move move) {
  const int side = SideToMove(pos);
  return 16 * PieceTypeOn(pos, side ^ 1, MoveTo(move)) - 2 * PieceTypeOn(pos, side, MoveFrom(move));
}

void InitPicker(MovePicker& picker, const Position& pos, int kind, Move hashMove, Move killer1, Move killer2) {
  picker.position = &pos;
  picker.kind = kind;
  picker.hashMove = hashMove & 0xFFFF;
  picker.killer1 = killer1 & 0xFFFF;
  picker.killer2 = killer2 & 0xFFFF;
  picker.stageIndex = 0;
  picker.stageCode = 0;
  picker.count = 0;
  picker.cursor = 0;
  picker.deferredCount = 0;
  picker.triedCount = 0;
}

Move NextMove(MovePicker& p) {
  for (;;) {
    while (p.cursor < p.count) {
      const Move move = static_cast<Move>(p.moves[p.cursor++] & 0xFFFF);
      if (WasTried(p, move)) continue;
      const int kind = MoveKindOf(move);
      const bool deferrable =
          p.stageCode == STAGE_CAPTURES || p.stageCode == STAGE_EVASIONS || p.stageCode == STAGE_CAPTURES_AND_CHECKS;
      // Only kinds up to a double step are deferred; a losing move is written at deferredCount,
      // which is at most the index just read, so no unread entry is overwritten. Kinds whose row
      // lacks STAGE_DEFERRED never return these moves.
      if (deferrable && kind <= MOVE_DOUBLE_STEP && LosesExchange(*p.position, move)) {
        p.moves[p.deferredCount++] = static_cast<std::uint32_t>(move);
        continue;
      }
      return move;
    }
    // stageIndex advances along the row; at STAGE_END it steps back so every later call returns 0
    // without reading past the row.
    p.stageCode = STAGES[p.kind][p.stageIndex++];
    if (p.stageCode == STAGE_END) {
      --p.stageIndex;  // stay at the end
      return 0;
    }
    // Each stage starts with an empty list, so a single-move stage leaves nothing to iterate and
    // the loop goes straight to the next stage.
    p.count = p.cursor = 0;
    if (const Move single = RunStage(p, p.stageCode)) return single;
  }
}

int GenerateQuiets(const Position& pos, Move* list) {
  const int s = SideToMove(pos);
  const Bitboard occ = pos.pieces[WHITE][ALL] | pos.pieces[BLACK][ALL];
  const Bitboard empty = ~occ;
  int count = GenerateCastling(pos, s, list);
  const int forward = s == WHITE ? 8 : -8;
  const Bitboard pawns = pos.pieces[s][PAWN];
  const Bitboard pushers = pawns & ~PromoRank[s];
  for (Bitboard b = (s == WHITE ? pushers << 8 : pushers >> 8) & empty; b; b &= b - 1)
    list[count++] = MakeMoveCode(BitScan(b) - forward, BitScan(b), MOVE_NORMAL);
  for (Bitboard b = pos.pieces[s][KNIGHT]; b; b &= b - 1)
    for (Bitboard t = KnightAttacks[BitScan(b)] & empty; t; t &= t - 1)
      list[count++] = MakeMoveCode(BitScan(b), BitScan(t), MOVE_NORMAL);
  for (int kind = BISHOP; kind <= ROOK; ++kind)
    for (Bitboard b = pos.pieces[s][kind]; b; b &= b - 1) {
      const int from = BitScan(b);
      const int first = kind == BISHOP ? Line::DIAG : Line::FILE;
      for (int line = first; line <= first + 1; ++line) {
        // Bishops take lines first and first + 1 from DIAG, rooks from FILE; only empty
        // destinations become moves.
        const SquareList& dest = LineDestinations(line, from, occ);
        for (int i = 0; i < dest.count; ++i)
          if (empty & Bit(dest.squares[i])) list[count++] = MakeMoveCode(from, dest.squares[i], MOVE_NORMAL);
      }
    }
  count = AddQuietLineMoves(list, count, pos.pieces[s][QUEEN], occ);
  for (Bitboard b = pos.pieces[s][KING]; b; b &= b - 1)
    for (Bitboard t = KingAttacks[BitScan(b)] & empty; t; t &= t - 1)
      list[count++] = MakeMoveCode(BitScan(b), BitScan(t), MOVE_NORMAL);
  // Double pushes need both the square in front of a start-rank pawn and the one beyond it empty,
  // and come last as MOVE_DOUBLE_STEP.
  const Bitboard once = (s == WHITE ? (pawns & StartRank[s]) << 8 : (pawns & StartRank[s]) >> 8) & empty;
  for (Bitboard b = (s == WHITE ? once << 8 : once >> 8) & empty; b; b &= b - 1)
    list[count++] = MakeMoveCode(BitScan(b) - 2 * forward, BitScan(b), MOVE_DOUBLE_STEP);
  return count;
}
