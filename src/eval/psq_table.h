// Material plus piece-square values of every piece on every square, in millipawns.
#pragma once

#include <algorithm>
#include <array>

#include "board/types.h"
#include "eval/score_pair.h"

struct OpenEnd {
  int open;
  int end;
};

// White's values on files a-d, [rank 1..8][file a..d]; files e-h mirror them.
using HalfBoard = std::array<std::array<OpenEnd, 4>, 8>;

// A pawn never stands on rank 1 or 8; those rows only keep the table whole.
constexpr HalfBoard PAWN_SQUARES = {{
    {{{800, 1050}, {800, 1050}, {800, 1050}, {800, 1050}}},   // rank 1
    {{{675, 1070}, {770, 1050}, {825, 1030}, {880, 1010}}},   // rank 2
    {{{680, 1080}, {780, 1060}, {840, 1040}, {900, 1020}}},   // rank 3
    {{{690, 1100}, {800, 1080}, {870, 1060}, {940, 1040}}},   // rank 4
    {{{700, 1120}, {820, 1100}, {900, 1080}, {980, 1060}}},   // rank 5
    {{{710, 1140}, {840, 1120}, {930, 1100}, {1020, 1080}}},  // rank 6
    {{{710, 1140}, {840, 1120}, {930, 1100}, {1020, 1080}}},  // rank 7
    {{{800, 1050}, {800, 1050}, {800, 1050}, {800, 1050}}},   // rank 8
}};

// The a8 corner is far below its neighbours: a knight there is easily trapped.
constexpr HalfBoard KNIGHT_SQUARES = {{
    {{{3050, 3720}, {3140, 3756}, {3200, 3780}, {3230, 3792}}},  // rank 1
    {{{3200, 3780}, {3290, 3816}, {3350, 3840}, {3380, 3852}}},  // rank 2
    {{{3290, 3816}, {3410, 3864}, {3470, 3888}, {3500, 3900}}},  // rank 3
    {{{3350, 3840}, {3470, 3888}, {3560, 3924}, {3590, 3936}}},  // rank 4
    {{{3380, 3852}, {3500, 3900}, {3590, 3936}, {3650, 3960}}},  // rank 5
    {{{3380, 3852}, {3500, 3900}, {3590, 3936}, {3650, 3960}}},  // rank 6
    {{{3350, 3840}, {3470, 3888}, {3560, 3924}, {3590, 3936}}},  // rank 7
    {{{1850, 3420}, {3410, 3864}, {3470, 3888}, {3500, 3900}}},  // rank 8
}};

constexpr HalfBoard BISHOP_SQUARES = {{
    {{{3558, 3986}, {3516, 3972}, {3488, 3958}, {3474, 3958}}},  // rank 1
    {{{3530, 3972}, {3628, 4014}, {3628, 4014}, {3586, 4000}}},  // rank 2
    {{{3516, 3972}, {3642, 4014}, {3670, 4028}, {3656, 4014}}},  // rank 3
    {{{3516, 3972}, {3614, 4000}, {3670, 4028}, {3740, 4042}}},  // rank 4
    {{{3502, 3972}, {3600, 4000}, {3656, 4014}, {3726, 4042}}},  // rank 5
    {{{3502, 3972}, {3656, 4014}, {3684, 4028}, {3670, 4028}}},  // rank 6
    {{{3516, 3972}, {3642, 4014}, {3670, 4028}, {3628, 4014}}},  // rank 7
    {{{3544, 3986}, {3530, 3972}, {3530, 3972}, {3544, 3986}}},  // rank 8
}};

// The king hides at the edge in the opening and heads for the centre in the endgame.
constexpr HalfBoard KING_SQUARES = {{
    {{{-54, -1200}, {0, -960}, {-270, -816}, {-450, -768}}},     // rank 1
    {{{-108, -864}, {-54, -624}, {-315, -480}, {-486, -432}}},   // rank 2
    {{{-270, -624}, {-216, -384}, {-459, -240}, {-612, -192}}},  // rank 3
    {{{-351, -480}, {-297, -240}, {-531, -96}, {-675, -48}}},    // rank 4
    {{{-432, -432}, {-378, -192}, {-603, -48}, {-738, 0}}},      // rank 5
    {{{-504, -480}, {-450, -240}, {-666, -96}, {-792, -48}}},    // rank 6
    {{{-567, -624}, {-513, -384}, {-720, -240}, {-837, -192}}},  // rank 7
    {{{-639, -864}, {-585, -624}, {-783, -480}, {-891, -432}}},  // rank 8
}};

// Rook opening value, [file a..d]; ranks 6-8 add a bonus for a rook that has reached
// the enemy camp. Endgame value, [rank 1..8].
constexpr std::array<int, 4> ROOK_OPEN_BY_FILE = {4936, 4984, 5032, 5080};
constexpr int ROOK_OPEN_HIGH_RANK_BONUS = 16;
constexpr std::array<int, 8> ROOK_END_BY_RANK = {6200, 6200, 6200, 6200, 6212, 6224, 6224, 6200};

// Queen value, [ring: distance to the nearest board edge, 0..3].
constexpr std::array<OpenEnd, 4> QUEEN_BY_RING = {{{9716, 11716}, {9800, 11800}, {9870, 11870}, {9926, 11926}}};

// Distance of a file or rank from the nearer edge, so e-h read the entries of d-a.
constexpr int EdgeDistance(int coordinate) { return std::min(coordinate, 7 - coordinate); }

constexpr OpenEnd WhiteSquareValue(int kind, int square) {
  const int file = EdgeDistance(FileOf(square));
  const int rank = RankOf(square);
  switch (kind) {
    case PAWN: return PAWN_SQUARES[rank][file];
    case KNIGHT: return KNIGHT_SQUARES[rank][file];
    case BISHOP: return BISHOP_SQUARES[rank][file];
    case ROOK: return {ROOK_OPEN_BY_FILE[file] + (rank >= 5 ? ROOK_OPEN_HIGH_RANK_BONUS : 0), ROOK_END_BY_RANK[rank]};
    case QUEEN: return QUEEN_BY_RING[std::min(file, EdgeDistance(rank))];
    case KING: return KING_SQUARES[rank][file];
    default: return {0, 0};
  }
}

// [side][piece kind 0..7][square]. The position's psqScore is white minus black, and making
// a move adds the mover's entries whatever its colour, so black's entries hold white's value
// on the vertically mirrored square, negated per half. Kinds 0 and 7 are zero.
using PsqTable = std::array<std::array<std::array<ScorePair, 64>, 8>, 2>;

constexpr PsqTable MakePsq() {
  PsqTable table{};
  for (int kind = PAWN; kind <= KING; ++kind)
    for (int s = 0; s < 64; ++s) {
      const OpenEnd white = WhiteSquareValue(kind, s);
      const OpenEnd mirrored = WhiteSquareValue(kind, s ^ 56);
      table[WHITE][kind][s] = MakeScorePair(white.open, white.end);
      table[BLACK][kind][s] = MakeScorePair(-mirrored.open, -mirrored.end);
    }
  return table;
}

inline constexpr PsqTable PSQ = MakePsq();
static_assert(OpenValue(PSQ[WHITE][KNIGHT][H8]) == 1850 && EndValue(PSQ[WHITE][KNIGHT][A8]) == 3420);
static_assert(OpenValue(PSQ[BLACK][PAWN][E7]) == -880 && EndValue(PSQ[BLACK][PAWN][E7]) == -1010);
static_assert(OpenValue(PSQ[WHITE][ROOK][G7]) == 5000 && EndValue(PSQ[WHITE][ROOK][G7]) == 6224);
static_assert(OpenValue(PSQ[WHITE][QUEEN][E5]) == 9926 && EndValue(PSQ[BLACK][QUEEN][A1]) == -11716);
static_assert(EndValue(PSQ[WHITE][KING][G1]) == -960 && PSQ[WHITE][ALL][E4] == 0);
