#!/usr/bin/env bash
# Runs each fuzz target of the fuzz build (build/fuzz) for FUZZ_SECONDS (60 unless set) on its
# corpus: first every kept input of tests/fuzz/corpus/<target>/ (the seeds and each input that
# once found a fault), then new inputs. What the run finds is kept in build/fuzz/corpus/<target>/
# (new inputs) and build/fuzz/artifacts/ (a crashing input, to be added to the corpus once its
# fault is fixed). Prints one line per target; exits non-zero when any target failed.
# With FUZZ_SEEDS_ONLY=1 (CI) a run starts from the kept inputs alone and keeps no new ones (the
# inputs found by earlier runs would lengthen its start without bound), and draws its mutations from
# a fixed seed, so that CI tries the same inputs each time and the search for new faults is the
# longer local run's.
#   bash scripts/fuzz.sh [target ...]     # the targets without the fuzz_ prefix; all by default
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=build/fuzz
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(json wire table resume battleserver update)
mkdir -p "$build/artifacts" "$build/logs"
# The targets' writable folders (the resume target's journal database) in memory where there is one.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
failed=0
for target in "${targets[@]}"; do
  program="$build/tests/fuzz/fuzz_$target"
  seeds="tests/fuzz/corpus/$target"
  found="$build/corpus/$target"
  [ "${FUZZ_SEEDS_ONLY:-0}" = 1 ] && found="$build/corpus/ci-$target" && rm -rf "$found"
  log="$build/logs/$target.log"
  mkdir -p "$found"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=16384
           -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-")
  [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="tests/fuzz/$target.dict")
  [ "${FUZZ_SEEDS_ONLY:-0}" = 1 ] && options+=(-seed=1)
  # A resumed battle and the start-up script keep caches from one input to the next; the leak
  # check run after every input that allocated more than it freed scanned their whole heap each
  # time (nine tenths of the run).
  case "$target" in resume|update) options+=(-detect_leaks=0) ;; esac
  start=$(date +%s)
  "$program" "${options[@]}" "$found" "$seeds" >"$log" 2>&1
  status=$?
  elapsed=$(( $(date +%s) - start ))
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$log")
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log")
  if [ "$status" -eq 0 ]; then
    echo "fuzz $target: ok in ${elapsed} s, ${runs:-0} runs, ${rate:-0} exec/s, cov: ${cov:-?} ft: ${ft:-?}"
  else
    failed=1
    artifact=$(sed -nE 's/.*Test unit written to (.*)$/\1/p' "$log" | tail -1)
    reason=$(grep -m1 -E 'ERROR: |fuzz: property broken' "$log")
    echo "fuzz $target: FAILED (exit $status) after ${elapsed} s: ${reason:-see $log}"
    [ -n "$artifact" ] && echo "fuzz $target: the input is $artifact (log: $log)"
  fi
done
exit $failed
