// The tablebase prober of Debian's libfathom, every call behind one lock: the library is built
// without its own locks and opens a table on its first probe, so two threads probing at once
// could open one table twice.
#include <tbprobe.h>

#include <mutex>

#include "search/syzygy_library.h"

namespace {

// Held for every call into the library, by whichever search thread makes it.
std::mutex libraryLock;

// The position as the library takes it: colour and piece sets (a piece set holds both
// colours), squares a1 = 0, the en-passant target or 0, true for White to move.
struct LibraryPosition {
  std::uint64_t white, black, kings, queens, rooks, bishops, knights, pawns;
  unsigned ep;
  bool whiteToMove;
};

LibraryPosition ToLibrary(const Position& pos) {
  const auto both = [&pos](int kind) { return pos.pieces[WHITE][kind] | pos.pieces[BLACK][kind]; };
  return {pos.pieces[WHITE][ALL],
          pos.pieces[BLACK][ALL],
          both(KING),
          both(QUEEN),
          both(ROOK),
          both(BISHOP),
          both(KNIGHT),
          both(PAWN),
          pos.epSquare ? static_cast<unsigned>(BitScan(pos.epSquare)) : 0U,
          SideToMove(pos) == WHITE};
}

// The library's promotion codes (1 queen, 2 rook, 3 bishop, 4 knight) as move kinds.
int PromotionKind(unsigned code) {
  switch (code) {
    case TB_PROMOTES_QUEEN: return MOVE_PROMO_QUEEN;
    case TB_PROMOTES_ROOK: return MOVE_PROMO_ROOK;
    case TB_PROMOTES_BISHOP: return MOVE_PROMO_BISHOP;
    case TB_PROMOTES_KNIGHT: return MOVE_PROMO_KNIGHT;
    default: return 0;
  }
}

// The legal move the library's move code names; 0 when none does.
Move FromLibrary(TbMove code, const Move* legal, int count) {
  const int promotion = PromotionKind(TB_MOVE_PROMOTES(code));
  for (int i = 0; i < count; ++i) {
    const Move move = legal[i];
    const int kind = MoveKindOf(move) >= MOVE_PROMO_QUEEN ? MoveKindOf(move) : 0;
    if (MoveFrom(move) == static_cast<int>(TB_MOVE_FROM(code)) && MoveTo(move) == static_cast<int>(TB_MOVE_TO(code)) &&
        kind == promotion)
      return move;
  }
  return 0;
}

}  // namespace

bool SyzygyBuilt() { return true; }

int SyzygyLoad(const char* path) {
  const std::lock_guard lock(libraryLock);
  return tb_init(path) ? static_cast<int>(TB_LARGEST) : 0;
}

SyzygyWdl SyzygyProbeWdl(const Position& pos) {
  const LibraryPosition p = ToLibrary(pos);
  const std::lock_guard lock(libraryLock);
  const unsigned result = tb_probe_wdl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns, 0,
                                       0, p.ep, p.whiteToMove);
  return result <= TB_WIN ? static_cast<SyzygyWdl>(result) : SyzygyWdl::FAILED;
}

int SyzygyRankRootMoves(const Position& pos, bool repeated, bool fiftyMoveRule,
                        std::array<SyzygyRootMove, MAX_MOVES>& ranked) {
  const LibraryPosition p = ToLibrary(pos);
  Move legal[MAX_MOVES];
  const int legalCount = GenerateLegal(pos, legal);
  TbRootMoves moves{};
  {
    const std::lock_guard lock(libraryLock);
    const auto rule50 = static_cast<unsigned>(pos.halfmoveClock);
    if (tb_probe_root_dtz(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns, rule50, 0, p.ep,
                          p.whiteToMove, repeated, fiftyMoveRule, &moves) == 0 &&
        tb_probe_root_wdl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns, rule50, 0, p.ep,
                          p.whiteToMove, fiftyMoveRule, &moves) == 0)
      return 0;
  }
  if (static_cast<int>(moves.size) != legalCount) return 0;
  for (int i = 0; i < legalCount; ++i) {
    const Move move = FromLibrary(moves.moves[i].move, legal, legalCount);
    if (move == 0) return 0;
    ranked[i] = {move, moves.moves[i].tbRank};
  }
  return legalCount;
}
