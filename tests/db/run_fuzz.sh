#!/usr/bin/env bash
# Builds the ":name" parser's fuzz target with clang (libFuzzer, ASan, UBSan)
# and runs it, starting from the seed corpus. New inputs it finds go to
# $OUT/corpus, never into the seed folder.
#
#   tests/db/run_fuzz.sh                        two minutes
#   tests/db/run_fuzz.sh -runs=1000000          any libFuzzer options
#   tests/db/run_fuzz.sh crash-<hash>           replays one input
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${FUZZ_OUT:-$ROOT/build/fuzz}
mkdir -p "$OUT/corpus"

# Qt is built position-independent and wants the same of its users.
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DQT_NO_KEYWORDS -DQT_USE_QSTRINGBUILDER -I"$ROOT/src" -I"$HERE" $(pkg-config --cflags Qt6Core) \
  "$HERE/fuzz_namedparams.cpp" "$ROOT/src/db/namedparams.cpp" \
  $(pkg-config --libs Qt6Core) -o "$OUT/fuzz_namedparams"

if [ $# -eq 0 ]; then set -- -max_total_time=120; fi
for arg in "$@"; do
  if [ -f "$arg" ]; then exec "$OUT/fuzz_namedparams" "$@"; fi
done
cp -n "$HERE"/fuzz_corpus/* "$OUT/corpus/"
exec "$OUT/fuzz_namedparams" -max_len=1024 -timeout=10 "$@" "$OUT/corpus"
