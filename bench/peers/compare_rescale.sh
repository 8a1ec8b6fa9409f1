#!/usr/bin/env bash
# Rescaling the 2000x1500 benchmark picture to 500x375 with Lanczos and Mitchell: our Rescale
# against libvips and ImageMagick, one thread each, pinned to the same CPU, in one run.
#
#   bench/peers/compare_rescale.sh            # 21 runs of everything
#   RUNS=31 CPU=0 bench/peers/compare_rescale.sh
#
# Ours: Google Benchmark repetitions of the Release build (median wall time; the CPU time is
# shown too). libvips: median of `vips resize` minus the median of the I/O-only `vips crop` of the
# same file (loading big.v and writing a 500x375 result), as the shared bench README does.
# ImageMagick: median of the whole `convert`, and the same net of an I/O-only crop. The machines
# are noisy: read the ratios, not the absolute times.
set -euo pipefail

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$script_dir/../.." && pwd)
# The benchmark pictures: QUELDA_BENCH_INPUTS, relative to the source tree unless absolute.
inputs=${QUELDA_BENCH_INPUTS:-../shared/bench}
case "$inputs" in /*) ;; *) inputs=$source_dir/$inputs ;; esac
[ -f "$inputs/big.png" ] || { echo "benchmark pictures not found: set QUELDA_BENCH_INPUTS (looked in $inputs)" >&2; exit 1; }
build_dir=${BUILD_DIR:-$source_dir/build-bench-rescale}
runs=${RUNS:-21}
cpu=${CPU:-1}

for tool in cmake ninja vips convert hyperfine taskset python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

echo "== building rescale_bench (Release) in $build_dir"
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELDA_TESTS=OFF \
  -DQUELDA_GUI=OFF >/dev/null
cmake --build "$build_dir" --target rescale_bench -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert "$inputs/big.png" "$work/big.ppm"
vips copy "$inputs/big.png" "$work/big.v"
cd "$work"

echo "== ours: $runs repetitions, CPU $cpu"
taskset -c "$cpu" "$build_dir/bench/rescale_bench" \
  --benchmark_filter='^Rescale2000x1500To500x375/(Lanczos|Mitchell)$' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >ours.json

echo "== peers: $runs runs each, CPU $cpu"
vips_io='vips crop big.v out.v 0 0 500 375'
vips_lanczos='vips resize big.v out.v 0.25 --kernel lanczos3 --gap 0 --vips-concurrency=1'
vips_mitchell='vips resize big.v out.v 0.25 --kernel mitchell --gap 0 --vips-concurrency=1'
magick_io='convert -limit thread 1 big.ppm -crop 500x375+0+0 +repage out.ppm'
magick_lanczos='convert -limit thread 1 big.ppm -filter Lanczos -resize 500x375 out.ppm'
magick_mitchell='convert -limit thread 1 big.ppm -filter Mitchell -resize 500x375 out.ppm'
taskset -c "$cpu" hyperfine -N --warmup 3 --runs "$runs" --style none --export-json peers.json \
  "$vips_io" "$vips_lanczos" "$vips_mitchell" "$magick_io" "$magick_lanczos" "$magick_mitchell" \
  >/dev/null

python3 - "$runs" <<'EOF'
import json, sys

runs = sys.argv[1]
ours = {}
for b in json.load(open("ours.json"))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        method = b["run_name"].split("/")[-1]
        ours[method] = (b["real_time"], b["cpu_time"])  # milliseconds (the benchmark's unit)

peers = {r["command"]: r["median"] * 1000.0 for r in json.load(open("peers.json"))["results"]}
def peer(prefix, kernel):
    return next(v for k, v in peers.items() if k.startswith(prefix) and kernel in k)

vips_io = next(v for k, v in peers.items() if k.startswith("vips crop"))
magick_io = next(v for k, v in peers.items() if "-crop" in k)
print(f"\nmedians of {runs} runs, ms (ratio = peer / ours: above 1 means we are faster)\n")
print("| method | ours (CPU) | libvips net | ratio | ImageMagick | ratio | ImageMagick net | ratio |")
print("|---|---|---|---|---|---|---|---|")
for method, kernel, magick in (("Lanczos", "lanczos3", "Lanczos"), ("Mitchell", "mitchell", "Mitchell")):
    wall, cpu = ours[method]
    vips = peer("vips resize", kernel) - vips_io
    im = peer("convert", f"-filter {magick} ")
    im_net = im - magick_io
    print(f"| {method} | {wall:.2f} ({cpu:.2f}) | {vips:.2f} | {vips / wall:.2f} | {im:.1f} | "
          f"{im / wall:.1f} | {im_net:.1f} | {im_net / wall:.1f} |")
print(f"\nI/O only: vips crop {vips_io:.2f} ms, ImageMagick crop {magick_io:.2f} ms")
EOF
