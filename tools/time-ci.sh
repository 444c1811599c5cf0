#!/usr/bin/env bash
# Times a cold run of the README's test command as CI would meet it on a small machine: a fresh clone,
# an empty compiler cache and two cores. Prints the time of every step, then the build time (installing,
# configuring and compiling) and the test time apart, and the slowest ten units and tests.
#
#   bash tools/time-ci.sh [COMMIT]       COMMIT defaults to HEAD of this repository
#
#   CORES=0,1   the cores the run may use (taskset list)
#   KEEP=1      keep the clone, its build folders and the full log
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse --verify "${1:-HEAD}^{commit}")
cores=${CORES:-0,1}

work=$(mktemp -d "${TMPDIR:-/tmp}/time-ci.XXXXXX")
cleanup() { [ "${KEEP:-0}" = 1 ] || rm -rf "$work"; }
trap cleanup EXIT

git clone --quiet --no-checkout "$repo" "$work/repo"
git -C "$work/repo" checkout --quiet --detach "$commit"

# An empty cache of its own, so nothing compiled before counts.
mkdir -p "$work/ccache"
export CCACHE_DIR="$work/ccache"
export CI=true

log="$work/run.log"
echo "commit $commit, cores $cores ($(taskset -c "$cores" nproc) usable), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "clone in $work/repo, log in $log"

# The trace of the test script stamps every step with the time it starts.
set +e
# (PS4 is set inside the traced shell: a shell run as root takes no PS4 from its environment.)
(cd "$work/repo" && taskset -c "$cores" bash -c 'PS4="+[\$EPOCHREALTIME] "; set -x; source tools/test.sh' tools/test.sh) \
    >"$log" 2>&1
status=$?
set -e
end=$(date +%s.%N)

# Steps are the test script's own commands (two '+': the script is sourced by the traced shell);
# ctest runs are tests, everything else builds.
grep -E '^\+\+\[[0-9.]+\] ' "$log" | awk -v end="$end" '
  function close_step(stop) {
    if (started == "") return
    t = stop - started
    if (cmd ~ /^ctest/) test += t; else build += t
    if (t >= 0.1) printf "  %8.1f s  %s\n", t, cmd
  }
  {
    stamp = substr($1, 4, length($1) - 4)
    line = $0; sub(/^\+\+\[[0-9.]+\] /, "", line)
    close_step(stamp)
    started = stamp; cmd = line
  }
  END {
    close_step(end)
    printf "build %.1f min, tests %.1f min, total %.1f min\n", build / 60, test / 60, (build + test) / 60
  }'
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"

# Where the time went: the slowest translation units and links of the build (ninja's own log of the
# sanitizer tree: each step's start and end in milliseconds), then the slowest tests (CTest's lines).
ninja_log="$work/repo/build/test/.ninja_log"
if [ -f "$ninja_log" ]; then
  awk -F'\t' '!/^#/ { t = ($2 - $1) / 1000; if ($4 ~ /\.(o|pch)$/) { compile += t; n++ } else other += t }
    END { printf "compiling %d units %.1f min, linking and the rest %.1f min (summed over parallel jobs)\n",
          n, compile / 60, other / 60 }' "$ninja_log"
  echo "the slowest ten units:"
  awk -F'\t' '!/^#/ && $4 ~ /\.(o|pch)$/ { printf "  %8.1f s  %s\n", ($2 - $1) / 1000, $4 }' "$ninja_log" |
      sort -rn | awk 'NR <= 10'
  echo "the slowest five links:"
  awk -F'\t' '!/^#/ && $4 !~ /\.(o|gch|pch|cxx|h|cpp)$/ && $4 !~ /(autogen|timestamp|\.stamp)/ {
      printf "  %8.1f s  %s\n", ($2 - $1) / 1000, $4 }' "$ninja_log" | sort -rn | awk 'NR <= 5'
fi
echo "the slowest ten tests:"
{ grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log" |
    sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
    sort -rn | awk 'NR <= 10 { printf "  %8.1f s  %s\n", $1, $2 }'; } || true
if [ "$status" -ne 0 ]; then
  echo "the test command failed (exit $status); the end of its log:"
  tail -n 40 "$log"
fi
exit "$status"
