/* In-process timing of giflib decoding a GIF to RGB, the figure beside our own decoder's: the
   file is read into memory once, then each run opens it from memory, reads all of it
   (DGifSlurp) and expands the first image's indices through its colour map into an RGB buffer.
   Built by compare_gif_bmp.sh, not by CMake: cc -O2 giflib_decode.c -lgif.

   Usage: giflib_decode FILE.gif RUNS
   Prints: giflib_decode_rgb<TAB>wall_ms<TAB>cpu_ms (medians). */
#include <gif_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define WARM_UP_RUNS 3

struct Memory {
  const unsigned char* bytes;
  size_t size;
  size_t position;
};

static int ReadMemory(GifFileType* gif, GifByteType* out, int length) {
  struct Memory* memory = gif->UserData;
  size_t count = (size_t)length;
  if (count > memory->size - memory->position) count = memory->size - memory->position;
  memcpy(out, memory->bytes + memory->position, count);
  memory->position += count;
  return (int)count;
}

static double Seconds(clockid_t clock) {
  struct timespec now;
  clock_gettime(clock, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/* Decodes the file to RGB; returns 0 on success. */
static int DecodeToRgb(const unsigned char* bytes, size_t size, unsigned char** rgb) {
  struct Memory memory = {bytes, size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&memory, ReadMemory, &error);
  if (gif == NULL) return 1;
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    DGifCloseFile(gif, &error);
    return 1;
  }
  const SavedImage* image = &gif->SavedImages[0];
  const ColorMapObject* map = image->ImageDesc.ColorMap ? image->ImageDesc.ColorMap : gif->SColorMap;
  const size_t pixels = (size_t)image->ImageDesc.Width * (size_t)image->ImageDesc.Height;
  *rgb = realloc(*rgb, pixels * 3);
  unsigned char* out = *rgb;
  for (size_t i = 0; i < pixels; ++i) {
    const GifColorType* color = &map->Colors[image->RasterBits[i] % map->ColorCount];
    out[0] = color->Red;
    out[1] = color->Green;
    out[2] = color->Blue;
    out += 3;
  }
  DGifCloseFile(gif, &error);
  return 0;
}

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double Median(double* values, int count) {
  qsort(values, (size_t)count, sizeof *values, CompareDoubles);
  return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int runs = atoi(argv[2]);
  FILE* file = fopen(argv[1], "rb");
  if (file == NULL || runs < 1) return 2;
  fseek(file, 0, SEEK_END);
  const size_t size = (size_t)ftell(file);
  fseek(file, 0, SEEK_SET);
  unsigned char* bytes = malloc(size);
  if (fread(bytes, 1, size, file) != size) return 2;
  fclose(file);
  unsigned char* rgb = NULL;
  double* walls = malloc(sizeof(double) * (size_t)runs);
  double* cpus = malloc(sizeof(double) * (size_t)runs);
  for (int i = 0; i < WARM_UP_RUNS; ++i)
    if (DecodeToRgb(bytes, size, &rgb) != 0) return 1;
  for (int i = 0; i < runs; ++i) {
    const double wall = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    if (DecodeToRgb(bytes, size, &rgb) != 0) return 1;
    cpus[i] = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    walls[i] = Seconds(CLOCK_MONOTONIC) - wall;
  }
  printf("giflib_decode_rgb\t%.3f\t%.3f\n", Median(walls, runs) * 1000, Median(cpus, runs) * 1000);
  free(rgb);
  free(bytes);
  free(walls);
  free(cpus);
  return 0;
}
