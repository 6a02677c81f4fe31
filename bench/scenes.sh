#!/usr/bin/env bash
# Runs the scene benchmark (bench/scenes.cpp) in a real window, each scene in a process of its
# own, and prints every scene's frame time and CPU time per frame (all threads). With --peer, a
# peer's version of each scene runs right after ours in the same round and the table gains its
# figures and our ratios to them (medians over the rounds).
#
#   bench/scenes.sh [--rounds N] [--seconds S] [--peer 'COMMAND {}'] [SCENE...]
#
# The peer command is run with {} replaced by the scene's name, with SCENE_SECONDS set to the
# measuring time, and must print a line "frame_us <microseconds per frame>", optionally followed
# by "cpu_us <microseconds>". Without a display the script runs itself under xvfb-run.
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
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) scenes+=("$1"); shift ;;
  esac
done
[ ${#scenes[@]} -gt 0 ] || scenes=(empty sprites8 sprites64 scissor text particles particles_scissor)

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --rounds "$rounds" --seconds "$seconds" \
    ${peer:+--peer "$peer"} "${scenes[@]}"
fi
[ -x "$bench" ] || { echo "no $bench: build the release configuration first" >&2; exit 1; }

# Our frame time and CPU time per frame in microseconds.
ours() {
  SDL_VIDEODRIVER=x11 "$bench" --benchmark_filter="^BM_Scene/$1/" --benchmark_min_time="$seconds" \
    --benchmark_min_warmup_time=1 --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_Scene/ { print $3, $11 }'
}

# The peer's, from its line "frame_us <value> [cpu_us <value>] ...".
theirs() {
  local command=${peer//\{\}/$1}
  SCENE_SECONDS=$seconds bash -c "$command" 2>/dev/null |
    awk '$1 == "frame_us" { c = "nan"; for (i = 3; i < NF; ++i) if ($i == "cpu_us") c = $(i + 1); print $2, c }'
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((r = 1; r <= rounds; ++r)); do
  for scene in "${scenes[@]}"; do
    a=$(ours "$scene")
    b=""
    [ -z "$peer" ] || b=$(theirs "$scene")
    read -r aw ac <<<"${a:-nan nan}"
    read -r bw bc <<<"${b:-nan nan}"
    echo "$scene $aw ${ac:-nan} $bw ${bc:-nan}" >>"$results"
    printf 'round %d %-18s ours %10s us (cpu %s)' "$r" "$scene" "$aw" "${ac:-nan}"
    [ -z "$peer" ] || printf '   peer %10s us (cpu %s)' "$bw" "${bc:-nan}"
    echo
  done
done

# Per scene: the medians of the frame times and CPU times, and the median of the rounds' ratios.
echo
if [ -z "$peer" ]; then
  printf '%-18s %12s %12s\n' scene "frame (us)" "cpu (us)"
else
  printf '%-18s %12s %12s %7s %12s %12s %7s\n' scene "frame (us)" "peer" ratio "cpu (us)" "peer" ratio
fi
for scene in "${scenes[@]}"; do
  awk -v s="$scene" -v peer="$peer" '
    function median(v, n,   i, j, t) {
      if (!n) return "nan"
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    $1 != s { next }
    $2 != "nan" { aw[++naw] = $2 }
    $3 != "nan" { ac[++nac] = $3 }
    $4 != "nan" { bw[++nbw] = $4; if ($2 != "nan") rw[++nrw] = $2 / $4 }
    $5 != "nan" { bc[++nbc] = $5; if ($3 != "nan") rc[++nrc] = $3 / $5 }
    END {
      if (peer == "") printf "%-18s %12s %12s\n", s, median(aw, naw), median(ac, nac)
      else printf "%-18s %12s %12s %6.2fx %12s %12s %6.2fx\n", s, median(aw, naw), median(bw, nbw), median(rw, nrw),
        median(ac, nac), median(bc, nbc), median(rc, nrc)
    }' "$results"
done
