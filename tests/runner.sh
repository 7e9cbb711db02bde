#!/usr/bin/env bash
# One group of the end-to-end table through the guests' runner
# (tests/guest_runner.cpp), run here as a plain process: planned, run and
# compared as in a guest with no shell, so that both ways give the same
# results case for case.
#   runner.sh GROUP RUNNER PROGRAM
set -u
group=$1 runner=$2 prog=$3
here=$(cd "$(dirname "$0")" && pwd)
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
E2E_PLAN=$d/plans bash "$here/e2e.sh" "$group" "$prog" >"$d/planned" 2>&1 || {
  echo "FAIL $group: no plan"
  cat "$d/planned"
  exit 1
}
# Each run of the big record fills 2 GiB: one at a time on this machine, as
# e2e.sh's.
exec 9>"${TMPDIR:-/tmp}/main-e2e-big-record.lock"
[ "$group" != scale ] || flock 9
"$runner" --no-init "$prog" "$d/plans" "$group" >"$d/report"
exec 9>&-
E2E_RESULTS=$d/report bash "$here/e2e.sh" "$group" "$prog"
