// Mobility curves: the score of a piece by the number of squares it reaches, in millipawns.
#pragma once

#include <array>

#include "eval/score_pair.h"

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
