#!/usr/bin/python3
"""In-process timings of Pillow for the GIF and BMP comparison, on the files that
compare_gif_bmp.sh prepares. Extends the shared peers.py: besides quantise+encode and decoding it
times the LZW stage alone (saving an image that is already palettised) and decoding all the way to
RGB, and it reports process CPU time beside wall time, because the shared machines are noisy.

Usage: /usr/bin/python3 peers_gif_bmp.py INPUT_DIR OUR_GIF [RUNS]
Prints one line per operation: name<TAB>wall_ms<TAB>cpu_ms (medians)."""
import io
import statistics
import sys
import time

from PIL import Image

WARM_UP = 3


def bench(name, fn, runs):
    for _ in range(WARM_UP):
        fn()
    walls, cpus = [], []
    for _ in range(runs):
        wall, cpu = time.perf_counter(), time.process_time()
        fn()
        cpus.append(time.process_time() - cpu)
        walls.append(time.perf_counter() - wall)
    print(f"{name}\t{statistics.median(walls) * 1000:.3f}\t{statistics.median(cpus) * 1000:.3f}")


def save_gif(image):
    out = io.BytesIO()
    image.save(out, "GIF")
    return out


def load(data, to_rgb=False):
    image = Image.open(io.BytesIO(data))
    image.load()
    return image.convert("RGB") if to_rgb else image


def main():
    folder, our_gif = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    card = Image.open(f"{folder}/card1000.png").convert("RGB")
    card.load()
    octree, no_dither = Image.Quantize.FASTOCTREE, Image.Dither.NONE
    bench("gif_quantise_encode",
          lambda: save_gif(card.quantize(256, method=octree, dither=no_dither)), runs)
    own_palettised = card.quantize(256, method=octree, dither=no_dither)
    bench("gif_lzw_own_indices", lambda: save_gif(own_palettised), runs)
    # Our GIF opens as a "P" image: the same indices our LZW benchmark compresses.
    ours = Image.open(our_gif)
    ours.load()
    bench("gif_lzw_our_indices", lambda: save_gif(ours), runs)
    with open(f"{folder}/card1000.gif", "rb") as file:
        gif = file.read()
    bench("gif_decode_palette", lambda: load(gif), runs)
    bench("gif_decode_rgb", lambda: load(gif, to_rgb=True), runs)
    with open(f"{folder}/card1000.bmp", "rb") as file:
        bmp = file.read()
    bench("bmp_decode", lambda: load(bmp), runs)


if __name__ == "__main__":
    main()
