#!/usr/bin/env bash
# Plays Sarvik at each given UCI_Elo against Debian's Stockfish at the same UCI_Elo, both limited,
# two games at once from tools/book_openings.epd; each level's games go to OUT/elo-N.pgn and its
# result to OUT/elo-N.txt as they are played, so a run cut short keeps what it played.
#
#   tools/calibrate.sh TC GAMES OUT ELO...      e.g. tools/calibrate.sh 5+0.05 40 /tmp/cal 1400 1800
# SARVIK names another build of the engine than build/sarvik.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: tools/calibrate.sh TC GAMES OUT ELO..." >&2; exit 2; }
tc=$1 games=$2 out=$3
shift 3
mkdir -p "$out"
cd "$(dirname "$0")/.."
for elo in "$@"; do
  python3 tools/referee.py --engine "${SARVIK:-build/sarvik}" --opponent /usr/games/stockfish --games "$games" --tc "$tc" \
    --concurrency 2 --hash 64 --openings tools/book_openings.epd --pgn "$out/elo-$elo.pgn" \
    --engine-option UCI_LimitStrength=true --engine-option "UCI_Elo=$elo" \
    --opponent-option UCI_LimitStrength=true --opponent-option "UCI_Elo=$elo" >"$out/elo-$elo.txt" 2>&1 || true
  tail -n 6 "$out/elo-$elo.txt"
done
