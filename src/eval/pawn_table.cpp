// Pawn structure terms and the pawn hash table.
#include "eval/pawn_table.h"

#include <algorithm>

#include "board/position.h"
#include "eval/eval_masks.h"
#include "eval/eval_weights.h"
#include "eval/thread_caches.h"

namespace {

// Bit f set when file f holds a pawn of the set.
unsigned FileOccupancy(Bitboard pawns) {
  pawns |= pawns >> 32;
  pawns |= pawns >> 16;
  pawns |= pawns >> 8;
  return static_cast<unsigned>(pawns & 0xFF);
}

// The pawn of the set nearest to the side's own back rank, as seen from `side`.
int Rearmost(Bitboard pawns, int side) { return side == WHITE ? BitScan(pawns) : 63 - std::countl_zero(pawns); }
int Foremost(Bitboard pawns, int side) { return Rearmost(pawns, side ^ 1); }

Bitboard PawnPushTarget(int side, int square) { return side == WHITE ? Bit(square + 8) : Bit(square - 8); }

bool IsPassed(int side, int square, Bitboard own, Bitboard enemy) {
  return !(PassedSpan[side][square] & enemy) && !(ForwardFile[side][square] & own);
}

// Shelter of the side's king by its own pawns, and the storm of the enemy pawns against the
// enemy king, both scored for `side`; the enemy king's shelter count is the side's gain too.
void AddKingPawnTerms(const Position& pos, int side, PawnTerms& terms) {
  const int them = side ^ 1;
  const Bitboard own = pos.pieces[side][PAWN];
  const int king = BitScan(pos.pieces[side][KING]);
  const int enemyKing = BitScan(pos.pieces[them][KING]);
  for (int file = ShelterFirstFile[FileOf(king)]; file < ShelterFirstFile[FileOf(king)] + 3; ++file) {
    const Bitboard shelter = own & FileSet(file) & ForwardRanks[side][king];
    terms[PAWN_SHELTER] =
        ScoreAdd(terms[PAWN_SHELTER], KingShelter[shelter ? RelativeRank(side, Rearmost(shelter, side)) : 0]);
  }
  const int first = ShelterFirstFile[FileOf(enemyKing)];
  for (int file = first; file < first + 3; ++file) {
    const Bitboard storm = own & FileSet(file) & ForwardRanks[them][enemyKing];
    terms[PAWN_STORM] = ScoreAdd(terms[PAWN_STORM], PawnStorm[storm ? RelativeRank(side, Foremost(storm, side)) : 0]);
  }
  // The fewer pawns shelter the enemy king, the more the side gains.
  const int count = std::min(PopCount(pos.pieces[them][PAWN] & ShelterZone[them][enemyKing]), 7);
  terms[PAWN_SHELTER_COUNT] = ShelterCount[count];
}

}  // namespace

PawnTerms ComputePawnTerms(const Position& pos, int side) {
  const int them = side ^ 1;
  const Bitboard own = pos.pieces[side][PAWN];
  const Bitboard enemy = pos.pieces[them][PAWN];
  const Bitboard enemyAttacks = PawnAttacks(enemy, them);
  int doubled = 0, isolated = 0, backward = 0, exposed = 0, phalanx = 0;
  for (Bitboard b = own; b; b &= b - 1) {
    const int square = BitScan(b);
    const Bitboard neighbours = NeighbourFiles[FileOf(square)];
    doubled += (ForwardFile[side][square] & own) != 0;
    const bool alone = !(neighbours & own);
    // Backward: no pawn beside or behind on the files next to it can ever defend it, and an
    // enemy pawn guards the square it would advance to.
    const bool behind =
        !alone && !(neighbours & ~ForwardRanks[side][square] & own) && (PawnPushTarget(side, square) & enemyAttacks);
    isolated += alone;
    backward += behind;
    exposed += (alone || behind) && !(ForwardFile[side][square] & enemy);
    phalanx += (((Bit(square) << 1) & NOT_FILE_A) | ((Bit(square) >> 1) & NOT_FILE_H)) & own ? 1 : 0;
  }
  PawnTerms terms{};
  terms[PAWN_ISLANDS] = PawnIslandPenalty[FileOccupancy(own)];
  terms[PAWN_DOUBLED] = DoubledPawn[std::min(doubled, 8)];
  terms[PAWN_ISOLATED] = IsolatedPawn[std::min(isolated, 8)];
  terms[PAWN_BACKWARD] = BackwardPawn[std::min(backward, 8)];
  terms[PAWN_EXPOSED] = ExposedPawn[std::min(exposed, 8)];
  terms[PAWN_PHALANX] = PawnPhalanx[std::min(phalanx, 8)];
  AddKingPawnTerms(pos, side, terms);
  return terms;
}

PawnEntry ComputePawnEntry(const Position& pos) {
  PawnEntry entry{};
  entry.keyLow = static_cast<std::uint32_t>(pos.pawnKey);
  entry.keyHigh = static_cast<std::uint32_t>(pos.pawnKey >> 32);
  ScorePair sides[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    for (const ScorePair term : ComputePawnTerms(pos, side)) sides[side] = ScoreAdd(sides[side], term);
    const Bitboard own = pos.pieces[side][PAWN];
    const Bitboard enemy = pos.pieces[side ^ 1][PAWN];
    int count = 0;
    for (Bitboard b = own; b && count < 8; b &= b - 1)
      if (IsPassed(side, BitScan(b), own, enemy)) entry.passed[side][count++] = static_cast<std::uint8_t>(BitScan(b));
  }
  entry.score = ScoreSub(sides[WHITE], sides[BLACK]);
  return entry;
}

const PawnEntry& EvaluatePawns(const Position& pos) {
  EvalCaches& caches = *evalCaches;
  ++caches.pawnProbes;
  PawnEntry& entry = caches.pawnTable[pos.pawnKey & (PAWN_TABLE_SIZE - 1)];
  if (entry.keyLow == static_cast<std::uint32_t>(pos.pawnKey) &&
      entry.keyHigh == static_cast<std::uint32_t>(pos.pawnKey >> 32)) {
    ++caches.pawnHits;
    return entry;
  }
  entry = ComputePawnEntry(pos);
  return entry;
}

void ClearPawnTable() { ClearPawnTable(*evalCaches); }

void ClearPawnTable(EvalCaches& caches) {
  for (PawnEntry& entry : caches.pawnTable) entry.keyLow = entry.keyHigh = 0;
}
