// Every weight of the evaluation but the material and piece-square values (psq_table.h), in
// millipawns as (opening, endgame) pairs, named by what they weigh. Tables are built at
// compile time from the weights and spot-checked against their rules.
#pragma once

#include <algorithm>
#include <array>
#include <bit>

#include "board/types.h"
#include "eval/pair_tables.h"

// Mobility: the score of a piece by the number of squares it reaches.

// [mobility count]. Each curve follows sqrt(n + 1.5) - sqrt(1.5), scaled per piece and
// shifted to cross zero at a typical count (knight 9, bishop 7, rook 8, queen 14), so the
// first free squares matter most; these rounded values are the ones that count.
inline constexpr std::array<ScorePair, 16> KnightMobility = {
    MakeScorePair(-548, -470), MakeScorePair(-452, -387), MakeScorePair(-373, -320), MakeScorePair(-305, -261),
    MakeScorePair(-244, -209), MakeScorePair(-188, -162), MakeScorePair(-137, -117), MakeScorePair(-88, -76),
    MakeScorePair(-43, -37),   MakeScorePair(0, 0),       MakeScorePair(41, 35),     MakeScorePair(80, 68),
    MakeScorePair(118, 101),   MakeScorePair(154, 132),   MakeScorePair(190, 162),   MakeScorePair(224, 191)};

inline constexpr std::array<ScorePair, 16> BishopMobility = {
    MakeScorePair(-443, -443), MakeScorePair(-350, -350), MakeScorePair(-274, -274), MakeScorePair(-208, -208),
    MakeScorePair(-150, -150), MakeScorePair(-96, -96),   MakeScorePair(-46, -46),   MakeScorePair(0, 0),
    MakeScorePair(44, 44),     MakeScorePair(85, 85),     MakeScorePair(125, 125),   MakeScorePair(163, 163),
    MakeScorePair(199, 199),   MakeScorePair(234, 234),   MakeScorePair(268, 268),   MakeScorePair(301, 301)};

inline constexpr std::array<ScorePair, 16> RookMobility = {
    MakeScorePair(-206, -412), MakeScorePair(-167, -333), MakeScorePair(-135, -269), MakeScorePair(-107, -214),
    MakeScorePair(-82, -164),  MakeScorePair(-60, -119),  MakeScorePair(-39, -77),   MakeScorePair(-19, -37),
    MakeScorePair(0, 0),       MakeScorePair(17, 35),     MakeScorePair(34, 68),     MakeScorePair(50, 100),
    MakeScorePair(65, 131),    MakeScorePair(80, 161),    MakeScorePair(94, 189),    MakeScorePair(108, 217)};

// A queen reaches up to 27 squares, so its curve runs on to count 31.
inline constexpr std::array<ScorePair, 32> QueenMobility = {
    MakeScorePair(-320, -469), MakeScorePair(-278, -408), MakeScorePair(-244, -358), MakeScorePair(-215, -314),
    MakeScorePair(-188, -275), MakeScorePair(-164, -240), MakeScorePair(-142, -207), MakeScorePair(-121, -177),
    MakeScorePair(-101, -148), MakeScorePair(-82, -120),  MakeScorePair(-65, -94),   MakeScorePair(-48, -69),
    MakeScorePair(-31, -45),   MakeScorePair(-15, -22),   MakeScorePair(0, 0),       MakeScorePair(15, 22),
    MakeScorePair(29, 43),     MakeScorePair(43, 63),     MakeScorePair(56, 83),     MakeScorePair(70, 103),
    MakeScorePair(82, 121),    MakeScorePair(95, 140),    MakeScorePair(107, 158),   MakeScorePair(119, 176),
    MakeScorePair(131, 193),   MakeScorePair(143, 210),   MakeScorePair(154, 227),   MakeScorePair(165, 243),
    MakeScorePair(176, 259),   MakeScorePair(187, 275),   MakeScorePair(198, 290),   MakeScorePair(208, 306)};

static_assert(KnightMobility[9] == 0 && BishopMobility[7] == 0 && RookMobility[8] == 0 && QueenMobility[14] == 0);
static_assert(OpenValue(QueenMobility[31]) == 208 && EndValue(QueenMobility[31]) == 306);

// Pawn structure, scored in the pawn table.

// Each island beyond the first is one more group of pawns that cannot protect the others.
constexpr int ISLAND_PENALTY_OPEN = -30;
constexpr int ISLAND_PENALTY_END = -60;

// King shelter and pawn storm, opening only, in units of 10 millipawns,
// [rank of the pawn in front of the king, 0 = rank 1].
constexpr std::array<int, 8> SHELTER_WEIGHTS = {0, 27, 22, 10, 5, 0, 0, 0};
constexpr std::array<int, 8> STORM_WEIGHTS = {6, 0, 0, 6, 13, 45, 0, 0};

// Runs of set bits: a run starts at a set bit whose lower neighbour is clear.
constexpr int CountIslands(unsigned fileMask) { return std::popcount(fileMask & ~(fileMask << 1)); }

constexpr std::array<ScorePair, 256> MakePawnIslandPenalty() {
  std::array<ScorePair, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    const int extraIslands = std::max(CountIslands(mask) - 1, 0);
    table[mask] = ScoreTimes(ISLAND_PENALTY_OPEN, ISLAND_PENALTY_END, extraIslands);
  }
  return table;
}

// [mask of files holding a pawn of the side, bit 0 = file a].
inline constexpr std::array<ScorePair, 256> PawnIslandPenalty = MakePawnIslandPenalty();
static_assert(PawnIslandPenalty[0b10100101] == MakeScorePair(-90, -180));
static_assert(PawnIslandPenalty[0] == 0 && PawnIslandPenalty[0xFF] == 0);

// Per-pawn structure terms, [number of the side's pawns meeting the term's condition, 0..8].
// Doubled: another own pawn ahead on its file. Isolated: no own pawn on a neighbouring file.
// Backward: no neighbour can ever defend it and an enemy pawn guards its next square.
// Exposed: isolated or backward on a file without an enemy pawn ahead, open to the rooks.
// Phalanx: an own pawn beside it (opening only).
inline constexpr auto DoubledPawn = LinearTable<9>(-140, -170);
inline constexpr auto IsolatedPawn = LinearTable<9>(-60, -84);
inline constexpr auto BackwardPawn = LinearTable<9>(-35, -45);
inline constexpr auto ExposedPawn = LinearTable<9>(-35, -35);
inline constexpr auto PawnPhalanx = LinearTable<9>(20, 0);

// [rank of the pawn in front of the king, 0 = rank 1].
inline constexpr auto KingShelter = ScaledTable(SHELTER_WEIGHTS, 10, 0);
inline constexpr auto PawnStorm = ScaledTable(STORM_WEIGHTS, 10, 0);
// [count of shelter pawns, 0..7], opening only: falling 60 per pawn, zero at three.
inline constexpr auto ShelterCount = AffineTable<8>(180, 0, -60, 0);
static_assert(OpenValue(KingShelter[1]) == 270 && OpenValue(PawnStorm[5]) == 450 && OpenValue(ShelterCount[7]) == -240);

// Passed pawns, [rank of the pawn counted from its own side, 0..8].

// Most passed-pawn terms grow with r(r - 1): nothing on the first two ranks, then
// faster and faster as the pawn nears promotion.
constexpr std::array<ScorePair, 9> RankProductTable(int openWeight, int endWeight) {
  std::array<ScorePair, 9> table{};
  for (int r = 0; r < 9; ++r) table[r] = ScoreTimes(openWeight, endWeight, r * (r - 1));
  return table;
}

// Every passed pawn: opening 45 r(r - 1); endgame 35 (r^2 + 1), which is worth something
// even on the back ranks.
constexpr std::array<ScorePair, 9> MakePassedPawnBase() {
  std::array<ScorePair, 9> table{};
  for (int r = 0; r < 9; ++r) table[r] = MakeScorePair(45 * r * (r - 1), 35 * (r * r + 1));
  return table;
}

inline constexpr std::array<ScorePair, 9> PassedPawnBase = MakePassedPawnBase();
// An own pawn beside or behind it: (20 (r - 1), 40 (r - 1)).
inline constexpr auto PassedPawnSupported = AffineTable<9>(-20, -40, 20, 40);
// How free its path is, [path class][rank]: classes 0 and 1 serve when the defender has
// no pieces besides king and pawns, classes 2 and 3 otherwise.
inline constexpr std::array<std::array<ScorePair, 9>, 4> PassedPawnPath = {
    RankProductTable(10, 60), RankProductTable(9, 54), RankProductTable(8, 48), RankProductTable(5, 30)};
// The square in front of it is empty.
inline constexpr std::array<ScorePair, 9> PassedPawnStopEmpty = RankProductTable(1, 4);

static_assert(PassedPawnBase[8] == MakeScorePair(2520, 2275) && PassedPawnBase[0] == MakeScorePair(0, 35));
static_assert(PassedPawnPath[0][8] == MakeScorePair(560, 3360) && PassedPawnPath[0][1] == 0);

// Single terms: pawn-count adjustments, bishops and rooks, threats, distances and tempo.

// A side moving first is worth 90 millipawns in the opening and 20 in the endgame.
constexpr int TEMPO_OPEN = 90;
constexpr int TEMPO_END = 20;
// Phase of the full starting material; the evaluation clamps the phase to it.
constexpr int OPENING_PHASE = 24;
// The phase the evaluation (and the search's phase-indexed tables) read: promoted material
// beyond the starting set counts as the opening.
constexpr int ClampedPhase(int phase) { return std::min(phase, OPENING_PHASE); }

// Endgame value by distance, in units of 30 millipawns, [distance 0..7].
constexpr std::array<int, 8> DISTANCE_WEIGHTS = {13, 9, 6, 4, 3, 2, 1, 0};

// Knights lose reach and rooks gain open files as pawns come off, [the side's pawn count 0..8].
inline constexpr auto KnightPawnAdjust = AffineTable<9>(-125, -125, 25, 25);
inline constexpr auto RookPawnAdjust = AffineTable<9>(125, 125, -25, -25);

// A bishop is hemmed in by its own pawns on its colour and attacks enemy pawns there,
// [number of such pawns 0..8].
inline constexpr auto BishopOwnPawnsOnColour = LinearTable<9>(-20, -20);
inline constexpr auto BishopEnemyPawnsOnColour = LinearTable<9>(20, 20);
// A rook on a file without own pawns: [1] with enemy pawns on it, [2] without any.
inline constexpr auto RookFileOpenness = LinearTable<3>(36, 0);
// A rook on the seventh rank with enemy pawns on it or the enemy king on the last rank.
inline constexpr ScorePair RookOnSeventh = MakeScorePair(36, 115);

// Threats, [count 0..17]: enemy pieces (of any kind) the side's pawns attack, and enemy
// pieces (not pawns or the king) its pieces attack where no enemy pawn defends them.
inline constexpr auto PawnAttacksPiece = LinearTable<18>(84, 140);
inline constexpr auto PieceAttacksUndefended = LinearTable<18>(30, 30);

// [distance 0..7], endgame only: the closer, the more.
inline constexpr auto DistanceScore = ScaledTable(DISTANCE_WEIGHTS, 0, 30);

// The tempo blended by phase like any pair, rounded half up: plain millipawns, [phase 0..63];
// phases above the opening phase (extra promoted material) read the opening value.
constexpr std::array<int, 64> MakeTempoBonus() {
  std::array<int, 64> table{};
  for (int p = 0; p < 64; ++p) {
    const int phase = std::min(p, OPENING_PHASE);
    table[p] = (TEMPO_OPEN * phase + TEMPO_END * (OPENING_PHASE - phase) + OPENING_PHASE / 2) / OPENING_PHASE;
  }
  return table;
}

inline constexpr std::array<int, 64> TempoBonus = MakeTempoBonus();
static_assert(TempoBonus[0] == 20 && TempoBonus[6] == 38 && TempoBonus[24] == 90 && TempoBonus[63] == 90);
static_assert(EndValue(DistanceScore[0]) == 390 && OpenValue(DistanceScore[0]) == 0);

// Pieces, kings and the final rules.

// King-attack units a piece adds when its attacks reach the enemy king's zone, [kind].
constexpr std::array<int, 7> KING_ATTACK_WEIGHT = {0, 0, 4, 2, 3, 3, 0};
// Further units per attacked square next to the enemy king, knights and bishops only.
constexpr int KING_NEIGHBOUR_UNITS = 2;
// Base king-attack units by the attacked king's square seen from its own side: a king that
// has left its back rank or stands on the centre files is easier to reach, [relative square].
constexpr std::array<int, 64> MakeKingAttackBase() {
  constexpr std::array<int, 8> FILE_UNITS = {0, 0, 1, 2, 2, 1, 0, 0};
  std::array<int, 64> table{};
  for (int s = 0; s < 64; ++s) table[s] = 2 * std::min(RankOf(s), 3) + FILE_UNITS[FileOf(s)];
  return table;
}
inline constexpr std::array<int, 64> KingAttackBase = MakeKingAttackBase();

// The attacker's king-safety bonus is this many times the curve built from the king-safety
// options (eval_tables), opening only.
constexpr int KING_SAFETY_SCALE = 5;

// Castling rights kept, opening only.
constexpr int KING_SIDE_RIGHT = 150;
constexpr int QUEEN_SIDE_RIGHT = 60;
constexpr ScorePair BISHOP_PAIR = MakeScorePair(300, 500);
constexpr ScorePair KNIGHT_OUTPOST = MakeScorePair(65, 175);      // once per side
constexpr ScorePair HANGING_MINOR = MakeScorePair(-80, -120);     // once per side
constexpr ScorePair ROOK_BEHIND_PASSER = MakeScorePair(50, 300);  // once per rook
// Opposite-coloured bishops and no knights (rooks and queens are not counted): each pawn counts
// 5250/8 less, in 1/24 millipawns; with knights, below this phase, the score is scaled.
constexpr int OPPOSITE_BISHOP_PAWN = 5250;
constexpr int OPPOSITE_BISHOP_PHASE = 14;
constexpr double OPPOSITE_BISHOP_SCALE = 0.9;
// Scale of the side ahead by its pawn count when it has few, [pawns 0..4].
constexpr std::array<double, 5> FEW_PAWNS_SCALE = {0.4, 0.55, 0.7, 0.8, 0.9};
// Without pawns a small material lead rarely wins. The lead is counted in units of a minor
// piece 3, a rook 5 and a queen 10, so that a further piece for the side ahead can only raise
// its score; [lead 0..4], a lead of 5 or more (a rook) is not scaled.
constexpr std::array<double, 5> PAWNLESS_SCALE = {0.1, 0.1, 0.1, 0.2, 0.4};
constexpr std::array<int, 7> PAWNLESS_UNITS = {0, 0, 3, 3, 5, 10, 0};
