#!/usr/bin/python3
"""Prints the table of compare_gif_bmp.sh from the files it collected in its work folder:
ours.csv (Google Benchmark aggregates), peers.tsv (name, wall ms, CPU ms), commands.json
(hyperfine) and psnr.tsv. Ratios are ours / peer, on CPU time and on wall time; below 1 means we
are faster. Whole commands (start-up and file input and output included) have no ratio."""
import csv
import json
import statistics
import sys

# Our benchmark, the peer's figure, what the peer is, and the target on the CPU ratio.
ROWS = [
    ("quantise + GIF encode 1000x600", "BM_GifQuantiseEncode_Card1000", "gif_quantise_encode",
     "Pillow in process (fast octree)", 1.0),
    ("LZW encode alone", "BM_GifLzwEncode_Card1000", "gif_lzw_own_indices",
     "Pillow save of its own P image", 1.0),
    ("LZW encode alone, same indices", "BM_GifLzwEncode_Card1000", "gif_lzw_our_indices",
     "Pillow save of our GIF as P image", 1.0),
    ("GIF decode 1000x600 to RGB", "BM_GifDecode_Card1000", "giflib_decode_rgb",
     "giflib in process (DGifSlurp + colour map)", 1.0),
    ("GIF decode 1000x600 to RGB", "BM_GifDecode_Card1000", "gif_decode_rgb",
     "Pillow in process (load + convert RGB)", 1.0),
    ("GIF decode 1000x600 (palette)", "BM_GifDecode_Card1000", "gif_decode_palette",
     "Pillow in process (load only, P image)", None),
    ("BMP decode 1000x600", "BM_BmpDecode_Card1000", "bmp_decode", "Pillow in process", 1.0),
]


def read_ours(path):
    medians = {}
    with open(path) as file:
        lines = [line for line in file if line.startswith('"') or line.startswith("name")]
    for row in csv.DictReader(lines):
        name = row["name"]
        if name.endswith("_median"):
            medians[name[: -len("_median")]] = (float(row["real_time"]), float(row["cpu_time"]))
    return medians


def read_peers(path):
    peers = {}
    with open(path) as file:
        for line in file:
            name, wall, cpu = line.split("\t")
            peers[name] = (float(wall), float(cpu))
    return peers


def main():
    folder, runs = sys.argv[1], sys.argv[2]
    ours, peers = read_ours(f"{folder}/ours.csv"), read_peers(f"{folder}/peers.tsv")
    print(f"Medians of {runs} runs, ms; ratio = ours / peer (below 1: we are faster)\n")
    print("| operation | ours wall | ours CPU | peer | peer wall | peer CPU | ratio CPU | "
          "ratio wall | target (CPU ratio) |")
    print("|---|---|---|---|---|---|---|---|---|")
    for operation, our_name, peer_name, peer, target in ROWS:
        our_wall, our_cpu = ours[our_name]
        peer_wall, peer_cpu = peers[peer_name]
        ratio_cpu, ratio_wall = our_cpu / peer_cpu, our_wall / peer_wall
        verdict = "-" if target is None else (
            f"<= {target:g}: {'met' if ratio_cpu <= target else 'NOT met'}")
        print(f"| {operation} | {our_wall:.2f} | {our_cpu:.2f} | {peer} | {peer_wall:.2f} | "
              f"{peer_cpu:.2f} | {ratio_cpu:.2f} | {ratio_wall:.2f} | {verdict} |")
    with open(f"{folder}/commands.json") as file:
        for result in json.load(file)["results"]:
            median = statistics.median(result["times"]) * 1000
            # hyperfine gives the mean user and system time of the runs, not a median.
            cpu = (result["user"] + result["system"]) * 1000
            print(f"| whole command: `{result['command'].split('/')[-1][:40]}...` | | | "
                  f"{result['command'].split()[3]} | {median:.2f} | {cpu:.2f} (mean) | | | - |")
    print("\nPSNR of the quantised card against its source (compare -metric PSNR), dB:")
    with open(f"{folder}/psnr.tsv") as file:
        for line in file:
            who, value = line.rstrip("\n").split("\t")
            print(f"  {who}: {value}")


if __name__ == "__main__":
    main()
