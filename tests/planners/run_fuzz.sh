#!/usr/bin/env bash
# Builds a return reader's fuzz target with clang (libFuzzer, ASan, UBSan)
# and runs it, starting from its seed corpus. New inputs it finds go to
# $OUT/<target>/corpus, never into the seed folder.
#
#   tests/planners/run_fuzz.sh roadnet                    two minutes
#   tests/planners/run_fuzz.sh pathfind -runs=1000000     any libFuzzer options
#   tests/planners/run_fuzz.sh roadnet crash-<hash>       replays one input
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
PLANNER=${1:?roadnet or pathfind}
shift
case "$PLANNER" in
  roadnet) TARGET=fuzz_retornoroadnet ;;
  pathfind) TARGET=fuzz_retornopathfind ;;
  *) echo "roadnet or pathfind" >&2; exit 2 ;;
esac
OUT=${FUZZ_OUT:-$ROOT/build/fuzz}/$TARGET
mkdir -p "$OUT/corpus"

# Qt is built position-independent and wants the same of its users.
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DQT_NO_KEYWORDS -DQT_USE_QSTRINGBUILDER -I"$ROOT/src" -I"$HERE" $(pkg-config --cflags Qt6Core) \
  "$HERE/$PLANNER/$TARGET.cpp" "$ROOT/src/planners/roadnet/retornoroadnet.cpp" \
  "$ROOT/src/planners/pathfind/retornopathfind.cpp" "$ROOT/src/planners/common/returnfile.cpp" \
  "$ROOT/src/formats/text/windows1252.cpp" \
  $(pkg-config --libs Qt6Core) -o "$OUT/$TARGET"

if [ $# -eq 0 ]; then set -- -max_total_time=120; fi
for arg in "$@"; do
  if [ -f "$arg" ]; then exec "$OUT/$TARGET" "$@"; fi
done
cp -n "$HERE/$PLANNER"/fuzz_corpus/* "$OUT/corpus/"
exec "$OUT/$TARGET" -max_len=4096 -timeout=10 "$@" "$OUT/corpus"
