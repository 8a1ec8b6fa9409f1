#!/bin/sh
# Side-by-side speed and quality of our GIF and BMP codecs and their peers, on the shared card
# picture, all in one run on this machine: builds our benchmarks in Release, prepares the inputs
# with ImageMagick in a temporary folder, times ours (Google Benchmark, repetitions, medians) and
# the peers (Pillow and giflib in process; giflib's gif2rgb, ImageMagick and pngquant as whole
# commands), and prints one table of medians, ratios and PSNR figures (ours, Pillow, ImageMagick
# and pngquant, each reducing the card to 256 colours without dithering).
#
# Usage: bench/peers/compare_gif_bmp.sh [RUNS]   (default 30; machines are noisy, so compare the
# ratios; every timed program is pinned to CPU $CPU, default 1).
# Needs: cmake, ninja, a C compiler, ImageMagick, python3-pil, libgif-dev, giflib-tools, hyperfine,
# pngquant (scripts/setup.sh --bench installs them).
set -eu

RUNS=${1:-30}
CPU=${CPU:-1}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
# The benchmark pictures: QUELDA_BENCH_INPUTS, relative to the source tree unless absolute.
INPUTS=${QUELDA_BENCH_INPUTS:-../shared/bench}
case "$INPUTS" in /*) ;; *) INPUTS=$ROOT/$INPUTS ;; esac
[ -f "$INPUTS/card1000.png" ] || { echo "benchmark pictures not found: set QUELDA_BENCH_INPUTS (looked in $INPUTS)" >&2; exit 1; }
BUILD=$ROOT/build-bench
PYTHON=/usr/bin/python3
PIN="taskset -c $CPU"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELDA_TESTS=OFF \
  -DQUELDA_GUI=OFF >/dev/null
ninja -C "$BUILD" -j2 gif_bench bmp_peer_bench >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$INPUTS/card1000.png" "$WORK/"
convert "$WORK/card1000.png" "$WORK/card1000.ppm"
convert "$WORK/card1000.png" -alpha off BMP3:"$WORK/card1000.bmp"
convert "$WORK/card1000.png" "$WORK/card1000.gif"
cc -O2 -o "$WORK/giflib_decode" "$HERE/giflib_decode.c" -lgif

# Quality: our palette, Pillow's fast octree, ImageMagick's octree of depth 8 and pngquant's
# (libimagequant) palette, none of them dithering.
"$BUILD/bench/gif_bench" --input_dir="$WORK" --write_gif="$WORK/ours.gif"
"$PYTHON" -c "
import sys
from PIL import Image
card = Image.open(sys.argv[1]).convert('RGB')
card.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE).save(sys.argv[2])
" "$WORK/card1000.png" "$WORK/pillow.gif"
IM_QUANTISE="convert -limit thread 1 $WORK/card1000.ppm +dither -treedepth 8 -colors 256 $WORK/im.gif"
$IM_QUANTISE
PNGQUANT="pngquant --nofs --force --output $WORK/pngquant.png 256 $WORK/card1000.png"
$PNGQUANT
psnr() { compare -metric PSNR "$WORK/card1000.ppm" "$1" null: 2>&1 || true; }
{
  printf 'ours\t%s\n' "$(psnr "$WORK/ours.gif")"
  printf 'pillow\t%s\n' "$(psnr "$WORK/pillow.gif")"
  printf 'imagemagick\t%s\n' "$(psnr "$WORK/im.gif")"
  printf 'pngquant\t%s\n' "$(psnr "$WORK/pngquant.png")"
} >"$WORK/psnr.tsv"

# Speed, ours and the peers one after the other in this run.
$PIN "$BUILD/bench/gif_bench" --input_dir="$WORK" --benchmark_repetitions="$RUNS" \
  --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null >"$WORK/ours.csv"
$PIN "$BUILD/bench/bmp_peer_bench" --input_dir="$WORK" --benchmark_repetitions="$RUNS" \
  --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null | tail -n +2 >>"$WORK/ours.csv"
$PIN "$PYTHON" "$HERE/peers_gif_bmp.py" "$WORK" "$WORK/ours.gif" "$RUNS" >"$WORK/peers.tsv"
$PIN "$WORK/giflib_decode" "$WORK/card1000.gif" "$RUNS" >>"$WORK/peers.tsv"
hyperfine -N --warmup 3 --runs "$RUNS" --export-json "$WORK/commands.json" \
  "$PIN gif2rgb -1 -o $WORK/out.rgb $WORK/card1000.gif" "$PIN $IM_QUANTISE" "$PIN $PNGQUANT" \
  >/dev/null

"$PYTHON" "$HERE/compare_table.py" "$WORK" "$RUNS"
