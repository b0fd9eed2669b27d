#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz and runs one of them for a number of seconds.
#
#   tools/fuzz.sh fen_fuzz|command_fuzz|book_fuzz SECONDS
#
# It starts from a copy of tests/fuzz/corpus/TARGET in build-fuzz/corpus/TARGET, so that the
# repository's seeds stay as they are while a run's discoveries carry over to the next run.
# A crashing input is saved as build-fuzz/artifacts/TARGET/crash-*; the script then fails.
# Replay one with: build-fuzz/tests/fuzz/TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:-}"
seconds="${2:-}"
case "$target" in
  fen_fuzz | command_fuzz | book_fuzz) ;;
  *) echo "usage: $0 fen_fuzz|command_fuzz|book_fuzz SECONDS" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "SECONDS must be a whole number" >&2; exit 2; }

# -O2: the fuzzer's comparison tracing makes the search several times slower at -O1.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O2" \
  -DSARVIK_FUZZ=ON -DSARVIK_TESTS=OFF -DSARVIK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j2 --target "$target"

work="build-fuzz/corpus/$target"
artifacts="build-fuzz/artifacts/$target"
mkdir -p "$work" "$artifacts"
cp -n "tests/fuzz/corpus/$target"/* "$work"/ 2>/dev/null || true

# Standard output (the protocol replies) is closed. The command target's standard error is
# closed too: its diagnostics for bad input would bury libFuzzer's report, which goes to a
# copy of the descriptor. The other targets name a broken invariant there.
# One job on one core; the machine is shared.
close_mask=1
[ "$target" = command_fuzz ] && close_mask=3
exec "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
  -close_fd_mask="$close_mask" -print_final_stats=1 -artifact_prefix="$artifacts/" "$work"
