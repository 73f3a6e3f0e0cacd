#!/usr/bin/env bash
# The same seed must play the same game whichever compiler built it. Runs the bot on each level
# and seed with the runner of the default (GCC) build and with the runner of the clang `fuzz`
# preset, and reports every run whose output or exit status differs.
#
#   tools/compare_compilers.sh [GCC_BUILD_DIR [CLANG_BUILD_DIR]]
#
# Defaults: build/default and build/fuzz of this tree; levels 1-21 and seeds 1 2 3, or the lists
# in VELMORA_COMPARE_LEVELS and VELMORA_COMPARE_SEEDS; VELMORA_COMPARE_JOBS runs at a time (4).
# Exit status 0 when every run matched, 1 when any differs, 2 when a runner is missing.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
gcc_runner="${1:-$root/build/default}/velmora"
clang_runner="${2:-$root/build/fuzz}/velmora"
levels=${VELMORA_COMPARE_LEVELS:-$(seq 1 21)}
seeds=${VELMORA_COMPARE_SEEDS:-1 2 3}
jobs=${VELMORA_COMPARE_JOBS:-4}

for r in "$gcc_runner" "$clang_runner"; do
  if [ ! -x "$r" ]; then
    echo "compare_compilers: no runner $r (build the default and the fuzz preset first)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One bot run: stdout and the exit status into OUT; a fresh save dir of its own.
play() {
  local runner=$1 level=$2 seed=$3 out=$4 state
  state=$(mktemp -d "$work/state.XXXXXX")
  "$runner" --level "$level" --bot --seed "$seed" --save-dir "$state" > "$out" 2>/dev/null
  echo "exit status $?" >> "$out"
  rm -rf "$state"
}

running=0
for level in $levels; do
  for seed in $seeds; do
    play "$gcc_runner" "$level" "$seed" "$work/gcc_${level}_${seed}" &
    play "$clang_runner" "$level" "$seed" "$work/clang_${level}_${seed}" &
    running=$((running + 2))
    if [ "$running" -ge "$jobs" ]; then
      wait
      running=0
    fi
  done
done
wait

runs=0
differ=0
for level in $levels; do
  for seed in $seeds; do
    runs=$((runs + 1))
    if ! cmp -s "$work/gcc_${level}_${seed}" "$work/clang_${level}_${seed}"; then
      differ=$((differ + 1))
      echo "differs: level $level seed $seed (GCC: $(tail -n 2 "$work/gcc_${level}_${seed}" | head -n 1))"
      echo "                              (clang: $(tail -n 2 "$work/clang_${level}_${seed}" | head -n 1))"
      diff "$work/gcc_${level}_${seed}" "$work/clang_${level}_${seed}" | head -n 6 | sed 's/^/    /'
    fi
  done
done
echo "compare_compilers: $runs runs, $differ differ"
[ "$differ" -eq 0 ]
