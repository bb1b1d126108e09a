#!/usr/bin/env bash
# Fuzzes each target for N seconds (default 30): configures a clang build of
# its own (build-fuzz, or $QUORVEL_FUZZ_DIR), builds the targets and the
# seed writer, and runs libFuzzer on each target in turn (or only on the
# targets named after N). A finding is kept as build-fuzz/fuzz/<target>/crash-*
# and makes the script fail once every target has run.
set -euo pipefail
seconds=${1:-30}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUORVEL_FUZZ_DIR:-$root/build-fuzz}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=()
  for f in "$root"/fuzz/*_fuzzer.cpp; do
    n=$(basename "$f" .cpp)
    targets+=("${n%_fuzzer}")
  done
fi

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz_seeds "${targets[@]/%/_fuzzer}"

"$dir/bin/fuzz_seeds" "$dir/fuzz/seeds"
# What the system's libraries keep for the whole run (fontconfig's caches
# among them) is theirs: the suite's leak suppressions apply here too.
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for t in "${targets[@]}"; do
  work="$dir/fuzz/$t"
  mkdir -p "$work/corpus" "$dir/fuzz/seeds/$t"
  dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  echo "==> fuzzing $t for ${seconds}s" >&2
  # The working corpus persists between runs; the seeds are read alongside.
  "$dir/bin/${t}_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" "${dict[@]}" \
    "$work/corpus" "$dir/fuzz/seeds/$t" || status=1
done
exit $status
