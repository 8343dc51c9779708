/* A type manager with one face, "System", whose every character has the same outline. */
#include <string.h>
#include <windows.h>

typedef struct {
  int x, y;
} Point;
typedef int(WINAPI* PointCallback)(const Point*, void*);
typedef int(WINAPI* CurveCallback)(const Point*, const Point*, const Point*, void*);
typedef int(WINAPI* CloseCallback)(void*);

/* Coordinates are 16.16 fixed point, so these are 1.0 and 0.5. */
enum { kOne = 0x10000, kHalf = 0x8000 };

static int running = 1;

__declspec(dllexport) void WINAPI SetRunning(int value) { running = value; }

__declspec(dllexport) int WINAPI ATMIsUp16(void) { return running; }

/* The result is the sum of the style arguments, which lets a caller see that they arrived: weight
   700 with italic 1 gives 701. */
__declspec(dllexport) int WINAPI ATMFontAvailable16(const char* face, int weight, int italic,
                                                    int underline, int strike_out, int* result) {
  *result = weight + italic + underline + strike_out;
  return strcmp(face, "System") == 0;
}

/* Declared apart from its definition because GCC accepts an assembler name on a declaration only. */
int WINAPI GetOutline(HDC dc, int character, const int* matrix, PointCallback move_to,
                      PointCallback line_to, CurveCallback curve_to, CloseCallback close_path,
                      void* user) __asm__("_GetOutline");

int WINAPI GetOutline(HDC dc, int character, const int* matrix, PointCallback move_to,
                      PointCallback line_to, CurveCallback curve_to, CloseCallback close_path,
                      void* user) {
  static const Point points[] = {{-kOne, -kHalf},
                                 {400 * kOne + kHalf, 0},
                                 {500 * kOne, 200 * kOne},
                                 {300 * kOne, 600 * kOne},
                                 {0, 600 * kOne}};
  /* The two scale elements of the matrix must be exactly 1.0; the others are not looked at. */
  if (!dc || character < 0 || matrix[0] != kOne || matrix[3] != kOne) return 0;
  /* A callback that returns 0 ends the outline, and the caller gets 0 as well. */
  return move_to(points, user) && line_to(points + 1, user) &&
         curve_to(points + 2, points + 3, points + 4, user) && close_path(user);
}

/* The linker takes the last "@" and its number off every exported name. */
#ifdef _WIN64
#define OUTLINE_SYMBOL "_GetOutline"
#else
#define OUTLINE_SYMBOL "GetOutline"
#endif
/* The added "@0" is what the linker takes off, which leaves _ATMGetOutline32@32. The 32 is the
   argument size in 32-bit code, eight arguments of four bytes. */
__asm__(".section .drectve\n.ascii \" -export:\\\"_ATMGetOutline32@32@0\\\"=" OUTLINE_SYMBOL
        "\"\n.text");
