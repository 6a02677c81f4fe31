#!/usr/bin/env bash
# Runs the scene benchmark (bench/scenes.cpp) in a real window, each scene in a process of its
# own, and prints every scene's frame time. With --peer, a peer's version of each scene runs
# right after ours in the same round and the table gains its frame time and our ratio to it.
#
#   bench/scenes.sh [--rounds N] [--seconds S] [--peer 'COMMAND {}'] [SCENE...]
#
# The peer command is run with {} replaced by the scene's name and must print a line
# "frame_us <microseconds per frame>". Without a display the script runs itself under xvfb-run.
# The benchmark comes from build/release (BENCH_SCENES overrides the path).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench=${BENCH_SCENES:-$root/build/release/bench/bench_scenes}
rounds=3
seconds=3
peer=""
scenes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --peer) peer=$2; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) scenes+=("$1"); shift ;;
  esac
done
[ ${#scenes[@]} -gt 0 ] || scenes=(empty sprites8 sprites64 scissor text particles particles_scissor)

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --rounds "$rounds" --seconds "$seconds" \
    ${peer:+--peer "$peer"} "${scenes[@]}"
fi
[ -x "$bench" ] || { echo "no $bench: build the release configuration first" >&2; exit 1; }

# Our frame time in microseconds (the benchmark's real time per iteration).
ours() {
  SDL_VIDEODRIVER=x11 "$bench" --benchmark_filter="^BM_Scene/$1/" --benchmark_min_time="$seconds" \
    --benchmark_min_warmup_time=1 --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_Scene/ { print $3 }'
}

# The peer's frame time in microseconds.
theirs() {
  local command=${peer//\{\}/$1}
  SCENE_SECONDS=$seconds bash -c "$command" 2>/dev/null | awk '$1 == "frame_us" { print $2 }'
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((r = 1; r <= rounds; ++r)); do
  for scene in "${scenes[@]}"; do
    a=$(ours "$scene")
    b=""
    [ -z "$peer" ] || b=$(theirs "$scene")
    echo "$scene ${a:-nan} ${b:-nan}" >>"$results"
    printf 'round %d %-18s ours %10s us' "$r" "$scene" "${a:-failed}"
    [ -z "$peer" ] || printf '   peer %10s us' "${b:-failed}"
    echo
  done
done

# Per scene: the median of our frame times, the peer's, and the median of the rounds' ratios.
echo
printf '%-18s %12s' scene "ours (us)"
[ -z "$peer" ] || printf ' %12s %8s %s' "peer (us)" ratio "(ratios by round)"
echo
for scene in "${scenes[@]}"; do
  awk -v s="$scene" -v peer="$peer" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    $1 == s && $2 != "nan" { a[++n] = $2; if ($3 != "nan") { b[++m] = $3; r[m] = $2 / $3; list = list sprintf(" %.2f", $2 / $3) } }
    END {
      if (!n) { printf "%-18s %12s\n", s, "failed"; exit }
      printf "%-18s %12.1f", s, median(a, n)
      if (peer != "" && m) printf " %12.1f %7.2fx %s", median(b, m), median(r, m), list
      printf "\n"
    }' "$results"
done
