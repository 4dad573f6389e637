#!/usr/bin/env bash
# The bunnymark scene on our engine beside the peer engine (LÖVE 11) in one run, headless on the
# software GL renderer: frames per second and the ratio ours/peer for N = 1,000, 10,000 and 30,000
# (alternating runs, the best of each kept), the largest N that holds 60 fps on each (doubling, then
# bisection, bounded in time) and the time from start to exit after the first frame.
#
# Environment: ORRERY_PEER_BUNNYMARK   the peer's run.sh (default ../shared/peers/love-bunnymark/run.sh
#                                       beside the checkout); it installs the peer from Debian
#              BUNNYMARK_ROUNDS        alternating runs per engine and N (default 2)
#              BUNNYMARK_SEARCH_SECONDS time bound of each 60-fps search (default 240)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
peer=${ORRERY_PEER_BUNNYMARK:-$root/../shared/peers/love-bunnymark/run.sh}
rounds=${BUNNYMARK_ROUNDS:-2}
search_seconds=${BUNNYMARK_SEARCH_SECONDS:-240}
[ -x "$peer" ] || [ -f "$peer" ] || { echo "peer bunnymark not found: $peer (set ORRERY_PEER_BUNNYMARK)" >&2; exit 1; }
peer_dir=$(cd "$(dirname "$peer")" && pwd)

"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/bunnymark" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORRERY_BENCH=ON >/dev/null
cmake --build "$root/build/bunnymark" --target bunnymark >/dev/null
ours_bin=$root/build/bunnymark/bunnymark
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Frames timed per run: fewer for big scenes, so that one run stays within seconds on a slow renderer.
frames_for() { local f=$((1000000 / $1)); [ $f -gt 300 ] && f=300; [ $f -lt 30 ] && f=30; echo $f; }
fps_of() { sed -n 's/.* fps=\([0-9.]*\).*/\1/p' | tail -1; }
ours() { "$ours_bin" "$1" "$2" --headless -noaudio 2>/dev/null | grep '^orrery bunnymark' | fps_of; }
peer() { bash "$peer" "$1" "$2" | fps_of; }
best() { awk -v a="${1:-0}" -v b="${2:-0}" 'BEGIN { print (a + 0 > b + 0) ? a : b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

peer 10 1 >/dev/null   # installs the peer before anything is timed
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $(date -u +%FT%TZ)"
printf '%8s %7s %10s %10s %12s\n' N frames "ours fps" "peer fps" "ours/peer"
for n in 1000 10000 30000; do
  frames=$(frames_for $n)
  o=0 p=0
  for ((r = 0; r < rounds; r++)); do
    o=$(best "$o" "$(ours $n $frames)")
    p=$(best "$p" "$(peer $n $frames)")
  done
  printf '%8d %7d %10s %10s %12s\n' $n $frames "$o" "$p" "$(ratio "$o" "$p")"
done

# The largest N holding 60 fps: double from 1,000 while it holds, then bisect to within 5% (50 below
# 1,000); "+" marks a search the time bound cut short while doubling.
search60() {
  local engine=$1 lo=0 hi=0 n=1000 fps start
  start=$(now)
  while :; do
    fps=$($engine $n 60)
    if awk -v f="${fps:-0}" 'BEGIN { exit !(f >= 60) }'; then lo=$n; n=$((n * 2)); else hi=$n; break; fi
    awk -v s="$start" -v e="$(now)" -v b="$search_seconds" 'BEGIN { exit !(e - s > b) }' && { echo "$lo+"; return; }
  done
  while [ $((hi - lo)) -gt $((lo / 20 > 50 ? lo / 20 : 50)) ]; do
    awk -v s="$start" -v e="$(now)" -v b="$search_seconds" 'BEGIN { exit !(e - s > b) }' && break
    n=$(((lo + hi) / 2))
    fps=$($engine $n 60)
    if awk -v f="${fps:-0}" 'BEGIN { exit !(f >= 60) }'; then lo=$n; else hi=$n; fi
  done
  echo "$lo"
}
o60=$(search60 ours)
p60=$(search60 peer)
echo "largest N at 60 fps: ours $o60, peer $p60, ours/peer $(ratio "${o60%+}" "${p60%+}")"

# Start to exit after the first frame, 1,000 sprites: ours with one frame, the peer's scene quitting
# once its first frame is drawn. The best of three alternating runs.
first=$(mktemp -d)
trap 'rm -rf "$first"' EXIT
cp "$peer_dir/conf.lua" "$first/conf.lua"
cp "$peer_dir/main.lua" "$first/scene.lua"
cat >"$first/main.lua" <<'EOF'
require("scene")
local draw = love.draw
function love.draw() draw(); love.event.quit() end
EOF
so=999 sp=999
for r in 1 2 3; do
  t=$(now); "$ours_bin" 1000 0 --headless -noaudio >/dev/null 2>&1; so=$(awk -v a="$so" -v b="$(elapsed "$t" "$(now)")" 'BEGIN { print (b < a) ? b : a }')
  t=$(now); love "$first" 1000 1 >/dev/null 2>&1; sp=$(awk -v a="$sp" -v b="$(elapsed "$t" "$(now)")" 'BEGIN { print (b < a) ? b : a }')
done
echo "start to first frame (N=1000): ours ${so}s, peer ${sp}s, ours/peer $(ratio "$so" "$sp")"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
