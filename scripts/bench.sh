#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (or those named: ./scripts/bench.sh memory),
# then sums up every ratio with its target.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORRERY_BENCH=ON >/dev/null
cmake --build build/bench
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export ORRERY_BENCH_SUMMARY=$summary
for b in build/bench/bench_*; do
  name=${b##*/bench_}
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    "$b"
  fi
done
echo
echo "Summary (median of the repetitions; target: the most the figure may be)"
{
  printf 'benchmark\tfigure\tvalue\ttarget\tverdict\n'
  cat "$summary"
} | awk -F'\t' '
  { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } rows = NR }
  END {
    for (r = 1; r <= rows; ++r) {
      line = ""
      for (i = 1; i <= 5; ++i) line = line sprintf("%" (i < 3 ? "-" : "") width[i] "s  ", cell[r, i])
      sub(/ +$/, "", line); print line
    }
  }'
if grep -q 'NOT MET' "$summary"; then
  echo "$(grep -c 'NOT MET' "$summary") target(s) not met"
fi
