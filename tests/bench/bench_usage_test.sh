#!/usr/bin/env bash
# Every bench, started with --help, prints its usage on the standard output and ends with 0;
# started with an argument it cannot read, it prints the usage on the error output and ends
# with 2. Both happen before any work: no bench may measure anything here.
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export QT_QPA_PLATFORM=offscreen TMPDIR=$work XDG_RUNTIME_DIR=$work/run
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Runs the bench with a time limit well above what printing a usage takes.
run() {
  local bench=$1
  shift
  status=0
  (cd "$work" && timeout 60 "$bin/$bench" "$@" >"$work/out" 2>"$work/err") || status=$?
}

benches=(bench_dbf tables_bench packaging_bench upload_bench summaries_bench dbf_vs_python_bench
         import_bench startup_bench taps_bench minimal_qt_window)
for bench in "${benches[@]}"; do
  [ -x "$bin/$bench" ] || { fail "$bench is not built"; continue; }
  for help in --help -h; do
    run "$bench" $help
    [ "$status" -eq 0 ] || fail "$bench $help ended with $status: $(cat "$work/err")"
    grep -q "^Usage: $bench " "$work/out" ||
      fail "$bench $help printed no usage: $(cat "$work/out")"
  done
done

# Bench, then the arguments it cannot read (one case a line).
while IFS='|' read -r bench arguments; do
  [ -n "$bench" ] || continue
  read -r -a args <<<"$arguments"
  run "$bench" "${args[@]}"
  what="$bench ${args[*]}"
  [ "$status" -eq 2 ] || fail "$what ended with $status: $(cat "$work/out" "$work/err")"
  grep -q "^Usage: $bench " "$work/err" || fail "$what printed no usage: $(cat "$work/err")"
  grep -q "^$bench: " "$work/err" || fail "$what did not say what is wrong: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$what wrote to the standard output: $(cat "$work/out")"
done <<'CASES'
bench_dbf|--bogus
bench_dbf|--benchmark_repetitions=many
tables_bench|extra
packaging_bench|--benchmark_filter
upload_bench|-x
summaries_bench|--bogus
dbf_vs_python_bench|abc
dbf_vs_python_bench|20x
dbf_vs_python_bench|0
dbf_vs_python_bench|100 0
dbf_vs_python_bench|100 3 4
dbf_vs_python_bench|-5
import_bench|note.xml
import_bench|note.xml dir extra
import_bench|--bogus note.xml dir
startup_bench|--runs
startup_bench|--runs x
startup_bench|--runs 0
startup_bench|dir1 dir2
startup_bench|--frobnicate
taps_bench|--runs 2.5
taps_bench|dir --bogus
minimal_qt_window|anything
CASES

# Nothing was measured: no bench left a table or a directory behind.
left=$(ls -A "$work" | grep -v -x -e out -e err -e run)
[ -z "$left" ] || fail "files left: $left"
[ "$failed" -eq 0 ] && echo "every bench prints its usage for --help and for what it cannot read"
exit "$failed"
