/* A small host for TVNKELP.dll: renders a page of a drawing as a PNG or a placeable metafile. */
#include <windows.h>
/* GDI+ needs windows.h first. */
#include <gdiplus.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tvnkelp.h>

enum {
  kDefaultWidth = 1200,
  /* Bounds both the width asked for and the height worked out from it. At the limit, twice
     oversampled, the bitmap is 10000 by 10000 pixels, or 400,000,000 bytes, which still fits in an
     int. */
  kLargestSide = 5000, /* Pixels. */
  kOversampling = 2,   /* GDI does not smooth edges, so a larger picture is drawn and averaged. */
  kBytesPerPixel = 4
};

static const char kUsage[] =
    "usage: render DRAWING OUTPUT.png|OUTPUT.wmf [--page N] [--width PIXELS]";
static const char kCannotDraw[] = "the page cannot be drawn";
static const char kCannotWrite[] = "the output file cannot be written";
static const char kNoMemory[] = "there is not enough memory for the picture";

/* NULL for success, or what went wrong. */
typedef const char* Problem;

/* The strings are borrowed from argv. Fields must start as zero, because ParseOptions tells from a
   NULL which file name it has yet to see. */
typedef struct Options {
  const char* drawing;
  const char* output;
  int page;  /* 0 for the drawing's current page. */
  int width; /* Of a PNG. */
} Options;

/* ---- The command line ---- */

static BOOL EndsWith(const char* path, const char* ending) {
  /* Only the last dot counts, so "a.b.png" ends in ".png", and the comparison ignores case. A path
     with no dot matches nothing. */
  const char* dot = strrchr(path, '.');
  return dot && lstrcmpiA(dot, ending) == 0;
}

/* Takes NULL for an option with no value after it: value is then 0, the first test fails, and end
   is never read. "12x" fails because parsing stops at the x. The count is written even on failure. */
static BOOL ParseCount(const char* text, int largest, int* count) {
  char* end;
  const long value = text ? strtol(text, &end, 10) : 0;
  *count = (int)value;
  return value >= 1 && value <= largest && *end == '\0';
}

static Problem ParseOptions(char** arguments, Options* options) {
  /* Relies on the NULL that ends argv. An option in last place steps past that NULL, but
     ParseCount then fails and the function returns before the loop reads further. */
  while (*arguments) {
    const char* argument = *arguments++;
    if (strcmp(argument, "--page") == 0) {
      if (!ParseCount(*arguments++, MAXSHORT, &options->page))
        return "--page takes a number from 1 up";
    } else if (strcmp(argument, "--width") == 0) {
      if (!ParseCount(*arguments++, kLargestSide, &options->width))
        return "--width takes a number from 1 to 5000";
    } else if (argument[0] == '-' || options->output) {
      /* Catches an unknown option and a third file name alike. Output is tested before drawing
         because the drawing is always filled first. */
      return kUsage;
    } else if (options->drawing) {
      options->output = argument;
    } else {
      options->drawing = argument;
    }
  }
  if (!options->output) return kUsage;
  if (!EndsWith(options->output, ".png") && !EndsWith(options->output, ".wmf"))
    return "the output's name must end in .png or .wmf";
  return NULL;
}

/* ---- PNG ---- */

/* The size that the page's contents fill at that width; square for an empty page. */
static SIZE PictureSize(TvnDrawing* drawing, int width) {
  RECT contents;
  double height = width;
  /* Contents of 400 by 300 at a width of 1200 give 900.5, cut to 900. The test for a positive
     width guards the division; when it fails, the height stays equal to the width. */
  if (GetSymbolUnionLogical(drawing, &contents) && contents.right > 0)
    height = (double)width * contents.bottom / contents.right + 0.5;
  /* The limits are applied while the height is still a double, so a very long page never reaches
     the cast with a value too large for LONG. */
  return (SIZE){width, height < 1 ? 1 : height > kLargestSide ? kLargestSide : (LONG)height};
}

/* Averages the oversampled picture into the start of its own memory. */
static void Shrink(BYTE* pixels, SIZE size) {
  /* Bytes in one row of the large picture: 9600 for a final width of 1200. */
  const size_t row_size = (size_t)size.cx * kOversampling * kBytesPerPixel;
  BYTE* out = pixels;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      /* Writing never overtakes reading: the second pixel goes to bytes 4 to 7 while its cell
         starts at byte 8. The very first pixel overlaps its own cell, but each channel is summed
         before its byte is replaced. */
      const BYTE* cell = pixels + (y * row_size + x * kBytesPerPixel) * kOversampling;
      for (int channel = 0; channel < kBytesPerPixel; ++channel) {
        int sum = 0;
        /* Walks the 2 by 2 cell: i of 0 and 1 are its upper pixels, 2 and 3 its lower ones. */
        for (int i = 0; i < kOversampling * kOversampling; ++i)
          sum += cell[i / kOversampling * row_size + i % kOversampling * kBytesPerPixel + channel];
        *out++ = (BYTE)(sum / (kOversampling * kOversampling));
      }
    }
  }
}

static Problem SavePng(BYTE* pixels, SIZE size, const char* path) {
  static const CLSID kPngEncoder = {
      0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
  const GdiplusStartupInput startup = {1, NULL, FALSE, FALSE};
  WCHAR wide_path[MAX_PATH];
  ULONG_PTR token;
  GpBitmap* image;
  /* Done before GDI+ starts, so a path that is too long or cannot be converted needs no cleaning
     up. */
  if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide_path, MAX_PATH)) return kCannotWrite;
  if (GdiplusStartup(&token, &startup, NULL) != Ok) return "GDI+ cannot be started";

  Problem problem = kNoMemory;
  /* GDI+ uses the caller's memory in place, so pixels must outlive the image. The RGB format
     ignores the fourth byte of each pixel, which carries no meaningful alpha after GDI has drawn. */
  if (GdipCreateBitmapFromScan0(size.cx, size.cy, size.cx * kBytesPerPixel, PixelFormat32bppRGB,
                                pixels, &image) == Ok) {
    problem = GdipSaveImageToFile(image, wide_path, &kPngEncoder, NULL) == Ok ? NULL : kCannotWrite;
    GdipDisposeImage(image);
    if (problem) DeleteFileA(path);
  }
  /* GDI+ objects must be gone before the shutdown, hence the disposal above. */
  GdiplusShutdown(token);
  return problem;
}

static Problem RenderPng(TvnDrawing* drawing, int width, const char* path) {
  const SIZE size = PictureSize(drawing, width);
  const RECT all = {0, 0, size.cx * kOversampling, size.cy * kOversampling};
  /* The negative height puts the top row first in memory, the order that Shrink and the positive
     stride in SavePng depend on. */
  const BITMAPINFO format = {.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                                           .biWidth = all.right,
                                           .biHeight = -all.bottom,
                                           .biPlanes = 1,
                                           .biBitCount = 8 * kBytesPerPixel}};
  void* pixels;
  const HDC dc = CreateCompatibleDC(NULL);
  const HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &pixels, NULL, 0);

  Problem problem = kNoMemory;
  if (bitmap && SelectObject(dc, bitmap)) {
    PatBlt(dc, 0, 0, all.right, all.bottom, WHITENESS);
    problem = kCannotDraw;
    if (DrawPage(drawing, dc, &all, NULL, 0, TVN_DRAW_ATTRIBUTES | TVN_DRAW_MASTER_PAGE,
                 TVN_MAP_FIT_CENTER, 100)) {
      /* GDI may still hold drawing calls in its batch; they must finish before the bits are read
         directly. */
      GdiFlush();
      Shrink(pixels, size);
      problem = SavePng(pixels, size, path);
    }
  }
  /* The bitmap is still selected here, and GDI does not delete a selected bitmap, so the device
     context goes first. The pixels belong to the bitmap and are gone after it. */
  DeleteDC(dc);
  DeleteObject(bitmap);
  return problem;
}

/* ---- Placeable metafile ---- */

static int CALLBACK FindExtent(HDC dc, HANDLETABLE* handles, METARECORD* record, int count,
                               LPARAM extent) {
  (void)dc, (void)handles, (void)count;
  if (record->rdFunction != META_SETWINDOWEXT) return TRUE;
  /* Metafile records keep a call's parameters in reverse, so the height comes before the width. */
  const WORD* values = record->rdParm;
  *(SIZE*)extent = (SIZE){values[1], values[0]};
  return values[0] == 1 && values[1] == 1; /* A recording opens with this, before the true one. */
}

/* The placeable header gives the picture's box in its own units, and how many make an inch. */
static BOOL WritePlaceableHeader(const METAFILEPICT* picture, FILE* file) {
  enum {
    kRight = 5,
    kBottom = 6,
    kUnitsPerInch = 7,
    kChecksum = 10,
    kHundredthsOfMmPerInch = 2540
  };
  /* Written as eleven words, 22 bytes, because a structure could gain padding. Words not set below
     stay zero, among them the left and top of the box. */
  WORD header[kChecksum + 1] = {0xcdd7, 0x9ac6};
  SIZE extent = {0, 0};
  const HDC dc = CreateCompatibleDC(NULL);
  EnumMetaFile(dc, picture->hMF, FindExtent, (LPARAM)&extent);
  DeleteDC(dc);

  /* The picture's xExt is in hundredths of a millimetre: 1000 units across 5080 of them, two
     inches, give 500 to the inch. */
  const int units_per_inch = MulDiv(extent.cx, kHundredthsOfMmPerInch, picture->xExt);
  header[kRight] = (WORD)extent.cx;
  header[kBottom] = (WORD)extent.cy;
  header[kUnitsPerInch] = (WORD)max(units_per_inch, 1);
  /* The checksum is the XOR of the ten words before it, so it has to be computed after they are
     all set. */
  for (int i = 0; i < kChecksum; ++i) header[kChecksum] ^= header[i];
  return fwrite(header, sizeof header, 1, file) == 1;
}

static Problem SaveMetafile(const METAFILEPICT* picture, const char* path) {
  const UINT size = GetMetaFileBitsEx(picture->hMF, 0, NULL);
  void* bits = malloc(size);
  Problem problem = kNoMemory;
  if (bits && GetMetaFileBitsEx(picture->hMF, size, bits)) {
    FILE* file = fopen(path, "wb");
    problem = kCannotWrite;
    if (file) {
      const BOOL written = WritePlaceableHeader(picture, file) && fwrite(bits, size, 1, file) == 1;
      /* Closing comes first in the test so that it happens even after a failed write. Its result
         matters too, since buffered data may reach the disk only then. */
      if (fclose(file) == 0 && written) problem = NULL;
      if (problem) DeleteFileA(path);
    }
  }
  free(bits);
  return problem;
}

static Problem RenderMetafile(TvnDrawing* drawing, const char* path) {
  const HGLOBAL block = DrawPageAsMetafile(drawing, NULL);
  if (!block) return kCannotDraw;
  const METAFILEPICT* picture = GlobalLock(block);
  const Problem problem = SaveMetafile(picture, path);
  /* The block holds only a handle to the metafile, so each is freed on its own. The handle is read
     through the lock, which is why unlocking comes later. */
  DeleteMetaFile(picture->hMF);
  GlobalUnlock(block);
  GlobalFree(block);
  return problem;
}

/* ---- The program ---- */

static Problem Render(const Options* options) {
  /* Asked first because a NULL from LoadDrawing would not tell a missing file from a damaged one. */
  if (GetFileAttributesA(options->drawing) == INVALID_FILE_ATTRIBUTES)
    return "the drawing's file does not exist";
  TvnDrawing* drawing = LoadDrawing(options->drawing);
  if (!drawing) return "the file is not a drawing, is damaged, or cannot be read";

  Problem problem;
  /* The choice is kept in the drawing itself, so neither renderer is passed a page number. */
  if (options->page && !SetCurrentPage(drawing, options->page)) {
    problem = "the drawing has no such page";
  } else if (EndsWith(options->output, ".png")) {
    problem = RenderPng(drawing, options->width, options->output);
  } else {
    problem = RenderMetafile(drawing, options->output);
  }
  FreeDrawing(drawing);
  return problem;
}

int main(int argc, char** argv) {
  /* The fields not named here become zero, which ParseOptions and Render rely on. Problems are
     string literals, so nothing has to free them. */
  Options options = {.width = kDefaultWidth};
  Problem problem = argc > 1 ? ParseOptions(argv + 1, &options) : kUsage;
  if (!problem) problem = Render(&options);
  if (problem) fprintf(stderr, "render: %s\n", problem);
  return problem ? EXIT_FAILURE : EXIT_SUCCESS;
}
