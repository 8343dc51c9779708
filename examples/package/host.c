/* Draws the first page of a drawing into a bitmap and says how many pages it has. */
#include <stdio.h>
#include <tvnkelp.h>

int main(int argc, char** argv) {
  TvnDrawing* drawing = argc == 2 ? LoadDrawing(argv[1]) : NULL;
  if (!drawing) return 1;

  RECT all = {0, 0, 400, 300};
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP bitmap = CreateBitmap(all.right, all.bottom, 1, 32, NULL);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BOOL drawn = DrawPage(drawing, dc, &all, NULL, 0, TVN_DRAW_ATTRIBUTES, TVN_MAP_FIT_CENTER, 100);
  printf("%d pages, version %lx, %s\n", GetNumberOfPages(drawing),
         (unsigned long)GetTVNRenderVersion(), drawn ? "drawn" : "not drawn");
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  FreeDrawing(drawing);
  return drawn ? 0 : 1;
}
