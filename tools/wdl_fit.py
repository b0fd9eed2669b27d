#!/usr/bin/python3
"""Fits the win/draw/loss model of UCI_ShowWDL to games, and draws the fit.

Every move of the PGN files with a score comment (see tools/pgn.py; book moves, mate scores and
games lost on time are left out) gives one point: the mover's score v in centipawns, the
material on the board before the move (pawns 1, minor pieces 3, rooks 5, queens 9) or the move
number, and the game's result for the mover. The model, by maximum likelihood:

    W = 1 / (1 + exp((a - v) / b)),  L = 1 / (1 + exp((a + v) / b)),  D = 1 - W - L,

a and b cubics of x = material / 58 (material clamped to 17..78), or of x = move / 32 (moves
clamped to 8..120). Both are fitted and compared; the parameters of the material model are
printed as C++ for src/search/wdl_model.cpp, and a picture of the fitted curves against the
observed frequencies is written.

Needs Debian's python3-numpy, python3-scipy and python3-matplotlib (hence /usr/bin/python3).

Usage: tools/wdl_fit.py [--engine ENGINE] [--picture PNG] PGN ...
Example: tools/wdl_fit.py --picture docs/wdl_fit.png games.pgn
"""
import argparse
import math
import os
import sys

import numpy
from scipy.optimize import minimize

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pgn  # noqa: E402
from uci_engine import Oracle  # noqa: E402

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
VALUES = {"p": 1, "n": 3, "b": 3, "r": 5, "q": 9}


def material(fen):
    return sum(VALUES.get(c.lower(), 0) for c in fen.split()[0])


def lost_on_time(headers):
    """A game lost on time says who ran out of clock, not who stood better."""
    return headers.get("Termination") == "time forfeit"


def points(games, engine):
    """(score, material, move number, result for the mover: 1, 0.5, 0) of every scored move."""
    oracles = {}
    found = []
    for headers, moves, result in games:
        if result not in ("1-0", "0-1", "1/2-1/2") or lost_on_time(headers):
            continue
        chess960 = headers.get("Variant", "").lower() == "chess960"
        if chess960 not in oracles:
            oracles[chess960] = Oracle(engine, chess960)
        oracle = oracles[chess960]
        fen = headers.get("FEN", START)
        white_result = {"1-0": 1.0, "0-1": 0.0}.get(result, 0.5)
        first_move = int(fen.split()[5]) if len(fen.split()) > 5 else 1
        black_first = fen.split()[1] == "b"
        for ply, (text, comment) in enumerate(moves):
            legal = oracle.legal(fen)
            candidates = pgn.san_to_moves(text, fen, legal)
            if len(candidates) != 1:
                break  # a move the replay cannot follow ends the game's points
            parsed = pgn.parse_comment(comment or "")
            white = fen.split()[1] == "w"
            if parsed and parsed[0] is not None and abs(parsed[0]) < 30000:
                move_number = first_move + (ply + (1 if black_first else 0)) // 2
                found.append((parsed[0], material(fen), move_number,
                              white_result if white else 1.0 - white_result))
            fen = oracle.fen_after_move(fen, candidates[0])
    for oracle in oracles.values():
        oracle.quit()
    return numpy.array(found, dtype=float)


def cubic(p, x):
    return ((p[0] * x + p[1]) * x + p[2]) * x + p[3]


def chances(params, v, x):
    a = cubic(params[:4], x)
    b = numpy.maximum(cubic(params[4:], x), 1.0)
    win = 1.0 / (1.0 + numpy.exp(numpy.clip((a - v) / b, -50, 50)))
    loss = 1.0 / (1.0 + numpy.exp(numpy.clip((a + v) / b, -50, 50)))
    return win, numpy.maximum(1.0 - win - loss, 1e-12), loss


def fit(v, x, result):
    """The parameters (a's cubic, then b's) of least negative log-likelihood, and that
    likelihood per point."""
    def cost(params):
        win, draw, loss = chances(params, v, x)
        p = numpy.where(result == 1.0, win, numpy.where(result == 0.0, loss, draw))
        return -numpy.mean(numpy.log(numpy.maximum(p, 1e-12)))
    start = numpy.array([0.0, 0.0, 0.0, 150.0, 0.0, 0.0, 0.0, 80.0])
    best = minimize(cost, start, method="Nelder-Mead", options={"maxiter": 20000, "maxfev": 20000,
                                                                 "xatol": 1e-4, "fatol": 1e-9})
    best = minimize(cost, best.x, method="BFGS")
    return best.x, best.fun


def picture(path, params, v, x, result, count):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plot
    figure, axes = plot.subplots(1, 3, figsize=(15, 4.6), sharey=True)
    bands = [(17, 30), (30, 50), (50, 78)]
    scores = numpy.linspace(-400, 400, 161)
    for axis, (low, high) in zip(axes, bands):
        inside = (x * 58 >= low) & (x * 58 < high)
        middle = (low + high) / 2 / 58
        win, draw, loss = chances(params, scores, numpy.full_like(scores, middle))
        for curve, colour, label in ((win, "tab:green", "win"), (draw, "tab:gray", "draw"),
                                     (loss, "tab:red", "loss")):
            axis.plot(scores, curve, color=colour, label="%s (model)" % label)
        edges = numpy.arange(-400, 401, 40)
        centres = (edges[:-1] + edges[1:]) / 2
        for value, colour in ((1.0, "tab:green"), (0.5, "tab:gray"), (0.0, "tab:red")):
            shares = []
            for lo, hi in zip(edges[:-1], edges[1:]):
                chosen = inside & (v >= lo) & (v < hi)
                shares.append(numpy.mean(result[chosen] == value) if chosen.sum() >= 20 else numpy.nan)
            axis.plot(centres, shares, "o", color=colour, markersize=4)
        axis.set_title("material %d-%d (%d points)" % (low, high - 1, int(inside.sum())))
        axis.set_xlabel("score of the side to move (centipawns)")
        axis.grid(alpha=0.3)
    axes[0].set_ylabel("chance (dots: observed share)")
    axes[0].legend(loc="center left")
    figure.suptitle("Sarvik's win/draw/loss model against its own games (%d games)" % count)
    figure.tight_layout()
    figure.savefig(path, dpi=90)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default="build/sarvik")
    parser.add_argument("--picture", default=None)
    parser.add_argument("pgns", nargs="+")
    args = parser.parse_args()
    read = [game for path in args.pgns for game in pgn.read_games(path)]
    games = len(read)
    forfeits = sum(1 for headers, _, _ in read if lost_on_time(headers))
    data = points(read, args.engine)
    v, result = data[:, 0], data[:, 3]
    by_material = numpy.clip(data[:, 1], 17, 78) / 58.0
    by_move = numpy.clip(data[:, 2], 8, 120) / 32.0
    material_params, material_cost = fit(v, by_material, result)
    move_params, move_cost = fit(v, by_move, result)
    print("%d games (%d lost on time, left out), %d scored moves" % (games, forfeits, len(v)))
    print("negative log-likelihood per move: material model %.5f, move-number model %.5f (lower fits better)"
          % (material_cost, move_cost))
    print("// Fitted by tools/wdl_fit.py to %d games (%d scored moves; %d lost on time left out); x = material / 58."
          % (games, len(v), forfeits))
    print("constexpr std::array<double, 4> WIN_HALF_SCORE = {%s};" % ", ".join("%.4f" % p for p in material_params[:4]))
    print("constexpr std::array<double, 4> WIN_SLOPE = {%s};" % ", ".join("%.4f" % p for p in material_params[4:]))
    if args.picture:
        picture(args.picture, material_params, v, by_material, result, games)
        print("picture: " + args.picture)
    return 0 if math.isfinite(material_cost) else 1


if __name__ == "__main__":
    sys.exit(main())
