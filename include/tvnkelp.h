/* TVNKELP.dll opens Vellumin 6.0 drawings, so that a host can inspect, change and draw them.
 *
 * These hold for every function, unless its own comment says otherwise.
 *
 * Failure   The result is 0 (FALSE, NULL); it is -1 for counts, lengths and page and layer numbers.
 *           A null handle or a null pointer is a failure. No exception leaves the library, and
 *           none may leave a callback.
 * Handles   A drawing is valid from its load until it is freed, a symbol while a layer or a group
 *           holds it. Handles are tested for null only.
 * Numbers   Pages and layers count from 1. "The current layer" is that of the current page.
 * Units     A drawing unit is 1/25400 inch; y grows downward. "View units" are device pixels under
 *           the drawing's view: the mapping that DrawPage last remembered, at the display's
 *           resolution. Angles are in tenths of a degree.
 * Text      ANSI, zero-terminated. A buffer receives at most size - 1 characters and a zero; with a
 *           size below 1 it is not written.
 * Changes   They are made in memory and show at the next drawing call. The file is never changed.
 * Threads   Each call runs on the caller's thread. Drawings that share no symbol may be used on
 *           different threads at once, one drawing on one thread at a time. No callback may free
 *           the drawing that it is called for, nor a status callback change it. Do not call the
 *           library from a DllMain.
 */
#ifndef TVNKELP_H
#define TVNKELP_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TvnDrawing TvnDrawing;
typedef struct TvnSymbol TvnSymbol;

/* ---- Loading and freeing ---- */

typedef struct LoadDrawingParams {
  DWORD size; /* sizeof(LoadDrawingParams); not examined. */
  LPCSTR path;
  BOOL create_if_missing; /* A missing or empty file gives a drawing of one empty page. */
} LoadDrawingParams;

/* Nonzero aborts the load. */
typedef int(CALLBACK* LoadStatusCallback)(DWORD percent, void* user_data);
/* Zero stops the drawing. */
typedef int(CALLBACK* DrawStatusCallback)(void* user_data);

/* Results of GetDrawingVersion. */
#define TVN_DRAWING_VERSION_UNKNOWN 0
#define TVN_DRAWING_VERSION_1 1 /* Format 1.x or 3.x, and a new drawing. */
#define TVN_DRAWING_VERSION_2 2 /* Format 2.x. */

/* The library's version: 0x10000. */
DWORD WINAPI GetTVNRenderVersion(void);

/* Loads a compound-file, RIFF or older binary drawing; free it with FreeDrawing. A failed or
 * aborted load leaves nothing behind. A compound file is held against writers while it is loaded,
 * and has a temporary copy, which stays if the process ends with the drawing open. Loads on several
 * threads take turns. */
TvnDrawing* WINAPI LoadDrawing(LPCSTR path);
/* The same, with options. */
TvnDrawing* WINAPI LoadDrawingEx(const LoadDrawingParams* params);
/* Frees the drawing with its symbols. Fails, harmlessly, for a handle that is not open. */
BOOL WINAPI FreeDrawing(TvnDrawing* drawing);
/* Frees the drawings of all threads. Fails when none is open. */
BOOL WINAPI FreeAllDrawings(void);
/* A TVN_DRAWING_VERSION value. */
int WINAPI GetDrawingVersion(TvnDrawing* drawing);

/* Reports the progress of the process's next load only: at each `percent_step`, or with 0 after
 * every read. */
BOOL WINAPI SetLoadStatusCallback(LoadStatusCallback callback, void* user_data, DWORD percent_step);
/* The callback is asked after each symbol that the calling thread draws, until it is replaced.
 * NULL removes it, and fails if there was none. */
BOOL WINAPI SetDrawStatusCallback(DrawStatusCallback callback, void* user_data);

/* ---- Pages and layers. Of a visible flag that is given, only bit 0 counts. ---- */

/* Master pages are not counted. */
int WINAPI GetNumberOfPages(TvnDrawing* drawing);
/* The current page's number. */
int WINAPI GetCurrentPage(TvnDrawing* drawing);
/* Fails for a number that names no page. */
BOOL WINAPI SetCurrentPage(TvnDrawing* drawing, int page);
/* Fails, leaving the buffer as it is, when the page has no name. */
BOOL WINAPI GetPageName(TvnDrawing* drawing, int page, LPSTR buffer, int size);

/* Of the current page. */
int WINAPI GetNumberOfLayers(TvnDrawing* drawing);
/* The current layer's number; layer 1 is the lowest. */
int WINAPI GetCurrentLayer(TvnDrawing* drawing);
/* Fails for a number that names no layer of the current page. */
BOOL WINAPI SetCurrentLayer(TvnDrawing* drawing, int layer);
/* Fails, leaving the buffer as it is, when the layer has no name. */
BOOL WINAPI GetLayerName(TvnDrawing* drawing, int layer, LPSTR buffer, int size);
/* FALSE also when the current page has no such layer. */
BOOL WINAPI GetLayerVisibleFlag(TvnDrawing* drawing, int layer);
/* Shows or hides a layer of the current page. */
BOOL WINAPI SetLayerVisibleFlag(TvnDrawing* drawing, int layer, BOOL visible);
/* Whether the current layer is shown. */
BOOL WINAPI GetCurrentLayerVisibleFlag(TvnDrawing* drawing);
/* Shows or hides the current layer. */
BOOL WINAPI SetCurrentLayerVisibleFlag(TvnDrawing* drawing, BOOL visible);
/* Shows or hides every layer of the current page. */
BOOL WINAPI SetAllLayerVisibleFlags(TvnDrawing* drawing, BOOL visible);

/* ---- Finding symbols. Only EnumGroupedSymbol looks at the members of groups. ---- */

/* Walk flags. The first of the three ranges that is set counts; with none, nothing is walked. */
#define TVN_WALK_CURRENT_LAYER 0x01
#define TVN_WALK_CURRENT_PAGE 0x02
#define TVN_WALK_ALL_PAGES 0x04
#define TVN_WALK_REVERSE 0x08 /* Last page, top layer and top symbol first. */
#define TVN_WALK_HIDDEN_LAYERS 0x10
#define TVN_WALK_HIDDEN_SYMBOLS 0x20

/* Kinds of symbol. */
#define TVN_SYMBOL_UNKNOWN 0
#define TVN_SYMBOL_SHAPE 1
#define TVN_SYMBOL_TEXT 2
#define TVN_SYMBOL_BITMAP 3
#define TVN_SYMBOL_EMBEDDED 4
#define TVN_SYMBOL_GROUP 5
#define TVN_SYMBOL_DIMENSION 7

/* What SymbolFromPoint searches. */
#define TVN_HIT_CURRENT_LAYER 1
#define TVN_HIT_ALL_LAYERS 2

/* Nonzero stops the walk. It may change the drawing; the walk then goes on through the symbols
 * that the layer had before. */
typedef int(CALLBACK* SymbolPredicate)(TvnSymbol* symbol, void* context);

/* Offers symbols, lowest first, and returns the one at which the predicate stopped, or NULL. */
TvnSymbol* WINAPI EnumSymbols(TvnDrawing* drawing, SymbolPredicate predicate, void* context,
                              DWORD walk_flags);
/* Offers a group's members, lowest first; only TVN_WALK_HIDDEN_SYMBOLS counts. FALSE when the
 * predicate stopped the walk, or the symbol is no group. */
BOOL WINAPI EnumGroupedSymbol(TvnDrawing* drawing, TvnSymbol* group, SymbolPredicate predicate,
                              void* context, DWORD walk_flags);
/* Whether a layer of the drawing holds the symbol directly. Safe for a stale handle. */
BOOL WINAPI IsValidSymbol(TvnDrawing* drawing, TvnSymbol* symbol);
/* Whether the symbol is a group. The drawing is not used. */
BOOL WINAPI IsGroupedSymbol(TvnDrawing* drawing, TvnSymbol* symbol);
/* Gives a TVN_SYMBOL value. The drawing is not used. */
BOOL WINAPI GetSymType(TvnDrawing* drawing, TvnSymbol* symbol, DWORD* kind);

/* 0 for a hidden layer; only TVN_WALK_HIDDEN_SYMBOLS counts. A number that names no page or layer
 * stands for the current one. */
int WINAPI GetLayerSymbolCount(TvnDrawing* drawing, int page, int layer, DWORD walk_flags);
/* The two TVN_WALK_HIDDEN flags count. A number that names no page stands for the current one. */
int WINAPI GetPageSymbolCount(TvnDrawing* drawing, int page, DWORD walk_flags);
/* The same over all pages. */
int WINAPI GetDrawingSymbolCount(TvnDrawing* drawing, DWORD walk_flags);
/* A group's members, hidden ones included; -1 when the symbol is no group. */
int WINAPI GetGroupedSymbolCount(TvnDrawing* drawing, TvnSymbol* group, DWORD unused);

/* The first visible symbol of a visible layer, on any page, with that id. */
TvnSymbol* WINAPI SymbolFromID(TvnDrawing* drawing, DWORD id);
/* The first symbol, on any page and hidden or not, with exactly that name. */
TvnSymbol* WINAPI SymbolFromName(TvnDrawing* drawing, LPCSTR name);
/* The topmost visible symbol at a point, in view units, of the current layer. With `previous`, the
 * next one below that, and after the lowest the topmost again. `layer` may be NULL; if it holds
 * TVN_HIT_ALL_LAYERS, all visible layers are searched, and it receives the hit's layer number.
 * Shapes are hit on their fill or line, not counting what they inherit from the layer or page;
 * texts, pictures and dimensions anywhere in their box. */
TvnSymbol* WINAPI SymbolFromPoint(TvnDrawing* drawing, const POINT* point, DWORD* layer,
                                  TvnSymbol* previous);

/* ---- Stacking order. The symbol must be visible, and in the current layer, which must be visible
 * too. Each fails when the symbol cannot go further. ---- */

/* Above all others. */
BOOL WINAPI MoveSymbolToTop(TvnDrawing* drawing, TvnSymbol* symbol);
/* Below all others. */
BOOL WINAPI MoveSymbolToBottom(TvnDrawing* drawing, TvnSymbol* symbol);
/* Above the next one. */
BOOL WINAPI StepSymbolUp(TvnDrawing* drawing, TvnSymbol* symbol);
/* Below the one before. */
BOOL WINAPI StepSymbolDown(TvnDrawing* drawing, TvnSymbol* symbol);

/* ---- Membership. The page and its layer must exist, but a symbol is looked for in all layers of
 * the page. A symbol may be held in several places, and is freed with the last. ---- */

/* A copy that is in no layer. It lives until it is put into one, or the library is unloaded. The
 * copy of a group shares the members, except those that are or hold texts. */
TvnSymbol* WINAPI CopySymbol(TvnSymbol* symbol);
/* Puts the symbol on top of the layer. */
BOOL WINAPI AppendSymbol(TvnDrawing* drawing, int page, int layer, TvnSymbol* symbol);
/* Puts the symbol just above `reference`; appends it when that is NULL or not on the page. */
BOOL WINAPI InsertSymbol(TvnDrawing* drawing, int page, int layer, TvnSymbol* symbol,
                         TvnSymbol* reference);
/* Takes the symbol out of its layer, which frees it unless it is held elsewhere. */
BOOL WINAPI RemoveSymbol(TvnDrawing* drawing, int page, int layer, TvnSymbol* symbol);
/* Centres `replacement` on the symbol, with `fit` scales it evenly to the symbol's box, and puts it
 * in the symbol's place. The symbol is removed. An axis along which either box has no extent sets
 * no scale; when either box is empty, `replacement` is neither moved nor scaled. */
BOOL WINAPI ReplaceSymbol(TvnDrawing* drawing, int page, int layer, TvnSymbol* symbol,
                          TvnSymbol* replacement, BOOL fit);

/* ---- Drawing. The device context stays the caller's, and is left as it was. Rectangles are in
 * its device pixels, whatever its mapping mode. Its clip region, as it is when the call begins,
 * bounds all that is painted, also where the library clips by itself (to DrawPage's `clip`, or to
 * a clipped symbol): those clips lie within it. It changes nothing of what is drawn within it, nor
 * what work a drawing is allowed. A host that repaints a part of a window passes the same box as
 * `clip` too, so that what lies outside is passed over, and the part shows what a whole draw shows
 * there. A Windows metafile cannot be asked for its clip region: there the library clips in
 * software, and what clip the host recorded stays in force. It keeps its mapping, and counts as
 * 300 pixels an inch unless the settings say otherwise. A destination under 2 pixels wide or high
 * gives 100 percent and no offset. A drawing that is stopped gives FALSE. ---- */

/* Draw flags. */
#define TVN_DRAW_ATTRIBUTES 0x1  /* Fills, pens and the page's background; else black outlines. */
#define TVN_DRAW_MASTER_PAGE 0x2 /* DrawPage: the master page too, below the page. */
#define TVN_DRAW_MAP_ONLY 0x4    /* DrawPage: sets the view, draws nothing, and gives FALSE. */

/* Mapping modes. The scale is chosen by the first of these four that is set, or is 100 percent. */
#define TVN_MAP_FIT 0x01     /* The contents just fit into the destination. */
#define TVN_MAP_PERCENT 0x04 /* DrawPage's `scale_percent`. */
#define TVN_MAP_ACTUAL_SIZE 0x02
/* The view's scale. It is kept in whole percent, truncated anew by every call, and the view's
 * offset is added before it, so this does not repeat a fitted and centred view exactly. */
#define TVN_MAP_VIEW 0x20
/* Centres the contents in the destination; without it they lie at the view's offset. */
#define TVN_MAP_CENTER 0x08
/* The view is not changed. */
#define TVN_MAP_KEEP_VIEW 0x80
#define TVN_MAP_FIT_CENTER (TVN_MAP_FIT | TVN_MAP_CENTER)

/* Draws the current page, and remembers the mapping as the drawing's view. The contents are the
 * visible symbols of the page and the master page (drawn or not), not the paper. Nothing is cut off
 * at the destination's edges; `clip` does that, and may be NULL. */
BOOL WINAPI DrawPage(TvnDrawing* drawing, HDC dc, const RECT* destination, const RECT* clip,
                     DWORD unused, DWORD draw_flags, DWORD map_mode, int scale_percent);
/* Draws a layer of the current page under TVN_MAP_VIEW, without the page's attributes. A number
 * that names no layer stands for the current one. A hidden layer fails, unless `draw_hidden`. */
BOOL WINAPI DrawLayer(TvnDrawing* drawing, HDC dc, int layer, const RECT* destination,
                      DWORD draw_flags, BOOL draw_hidden);
/* Draws a symbol under TVN_MAP_VIEW or, for any other mode, TVN_MAP_FIT_CENTER; the view's scale
 * and offset are overwritten. A hidden symbol fails, unless `draw_hidden`. */
BOOL WINAPI DrawSymbol(TvnDrawing* drawing, TvnSymbol* symbol, HDC dc, const RECT* destination,
                       DWORD draw_flags, DWORD map_mode, BOOL draw_hidden);
/* Records the symbol, hidden or not, or with NULL the master page and the current page. The block
 * holds a METAFILEPICT (MM_ANISOTROPIC, extents in 1/100 mm). The caller frees its metafile with
 * DeleteMetaFile, and the block with GlobalFree. */
HGLOBAL WINAPI DrawPageAsMetafile(TvnDrawing* drawing, TvnSymbol* symbol);
/* A new colour-cube palette for 256-colour devices. The caller frees it with DeleteObject. */
HPALETTE WINAPI GetDrawingPalette(void);

/* The view's scale in percent, truncated; 100 at first. */
int WINAPI GetCurrentScalePercentage(TvnDrawing* drawing);
/* The view's offset, negated, in drawing units. */
BOOL WINAPI GetCurrentViewOffset(TvnDrawing* drawing, POINT* offset);
/* {0, 0, width, height} of the contents at 100 percent, in the device's pixels. `pixels_per_inch`
 * may be NULL. */
BOOL WINAPI GetSymbolUnion(TvnDrawing* drawing, HDC dc, RECT* size, DWORD* pixels_per_inch);
/* The same in drawing units. */
BOOL WINAPI GetSymbolUnionLogical(TvnDrawing* drawing, RECT* size);
/* The box around all that the symbol paints, edges included, in view units; for a member of a
 * group, without the group's transform. A pen or shadow that it inherits does not count. All -2 on
 * failure. */
BOOL WINAPI GetSymbolRect(TvnDrawing* drawing, TvnSymbol* symbol, RECT* rect);
/* The same box in drawing units. */
BOOL WINAPI GetSymbolRectLogical(TvnDrawing* drawing, TvnSymbol* symbol, RECT* rect);

/* ---- Properties and text. A getter that fails leaves an empty text. ---- */

/* Whether the symbol is shown. */
BOOL WINAPI GetSymbolVisibleFlag(TvnDrawing* drawing, TvnSymbol* symbol);
/* Shows or hides it. Fails to show a symbol that can never be drawn, such as a 3D scene. */
BOOL WINAPI SetSymbolVisibleFlag(TvnDrawing* drawing, TvnSymbol* symbol, BOOL visible);
/* Shows or hides every symbol of the current layer. */
BOOL WINAPI SetAllSymbolVisibleFlags(TvnDrawing* drawing, BOOL visible);

/* Fails when the symbol has no name. */
BOOL WINAPI GetSymbolName(TvnDrawing* drawing, TvnSymbol* symbol, LPSTR buffer, int size);
/* In bytes, without the zero; -1 when there is no name. */
int WINAPI GetSymbolNameLength(TvnDrawing* drawing, TvnSymbol* symbol);
/* NULL removes the name. */
BOOL WINAPI SetSymbolName(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR name);
/* The property "symbol_id" as a number. Fails, giving 0, when there is none. */
BOOL WINAPI GetSymbolID(TvnDrawing* drawing, TvnSymbol* symbol, DWORD* id);
/* Stores the id there as signed decimal text. */
BOOL WINAPI SetSymbolID(TvnDrawing* drawing, TvnSymbol* symbol, DWORD id);
/* A named property. Names are case-sensitive, but "Name" in any case is the symbol's name. */
BOOL WINAPI GetProperty(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR name, LPSTR buffer,
                        int size);
/* In bytes, without the zero; -1 when there is no such property. */
int WINAPI GetPropertyLength(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR name);
/* NULL removes the property. Here only "Name" in exactly this case is the symbol's name. */
BOOL WINAPI SetProperty(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR name, LPCSTR value);

/* Fails unless the symbol is a text symbol. The drawing is not used by these three. */
BOOL WINAPI GetSymbolText(TvnDrawing* drawing, TvnSymbol* symbol, LPSTR buffer, int size);
/* In bytes, without the zero; -1 unless the symbol is a text symbol. */
int WINAPI GetSymbolTextLength(TvnDrawing* drawing, TvnSymbol* symbol);
/* Replaces the whole text and keeps its format. A chained frame leaves its chain. Fails for a
 * plain label, which has no paragraph format. */
BOOL WINAPI SetSymbolText(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR text);

/* ---- Colours. The getters see a symbol's own attribute, not one that it inherits. With `impose`,
 * a setter makes a group's colour override those of its members; it fails for a symbol that
 * cannot have the attribute. ---- */

/* Kinds of fill. */
#define TVN_FILL_TILE 0
#define TVN_FILL_SOLID 2
#define TVN_FILL_HATCH 3
#define TVN_FILL_IMAGE 4
#define TVN_FILL_GRADIENT 5
#define TVN_FILL_INVISIBLE 6

typedef struct GradientSymbolFillInfo {
  COLORREF start_color;
  COLORREF end_color;
  DWORD reserved1;
  WORD angle;
  WORD reserved2[3];
  LONG center_x_percent;
  LONG center_y_percent;
} GradientSymbolFillInfo;

/* The current page's TVN_FILL kind and its two colours. Fails when the page has no fill. */
BOOL WINAPI GetPageColor(TvnDrawing* drawing, DWORD* fill_type, COLORREF* color,
                         COLORREF* back_color);
/* TVN_FILL_SOLID and TVN_FILL_GRADIENT give the current page a solid fill, TVN_FILL_INVISIBLE an
 * invisible one, and any other kind none. The page's pen becomes invisible. */
BOOL WINAPI SetPageColor(TvnDrawing* drawing, DWORD fill_type, COLORREF color, DWORD unused);

/* Gives a TVN_FILL value. Fails when the symbol has no fill. */
BOOL WINAPI GetSymbolFillType(TvnDrawing* drawing, TvnSymbol* symbol, DWORD* fill_type);
/* Fails unless the fill is solid. */
BOOL WINAPI GetSolidSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol, COLORREF* color);
/* Gives the symbol a solid fill. */
BOOL WINAPI SetSolidSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol, COLORREF color, BOOL impose);
/* Fails unless the fill is a gradient. The reserved fields are not written. */
BOOL WINAPI GetGradientSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol,
                                  GradientSymbolFillInfo* info);
/* Gives the symbol a SOLID fill, of the start colour. */
BOOL WINAPI SetGradientSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol,
                                  const GradientSymbolFillInfo* info, BOOL impose);
/* Leaves the symbol unfilled. */
BOOL WINAPI SetInvisibleSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol, BOOL impose);
/* Fails when the symbol has no pen. */
BOOL WINAPI GetSymbolLineColor(TvnDrawing* drawing, TvnSymbol* symbol, COLORREF* color);
/* Recolours the symbol's pen. Fails when it has none. */
BOOL WINAPI SetSymbolLineColor(TvnDrawing* drawing, TvnSymbol* symbol, COLORREF color, BOOL impose);

/* ---- Transforms. Points and translations are in view units. ---- */

/* x' = a x + c y + tx, y' = b x + d y + ty. */
typedef struct TvnTransform {
  double a, b, c, d, tx, ty;
} TvnTransform;

/* The symbol's matrix. Its translation is mapped as a point, in whole units. GDI has an
 * undocumented function of this name: link this library before gdi32. */
/* clang-format off */
#if defined(__cplusplus) && !defined(_WIN32)
extern "C++" /* Winelib's headers declare GDI's. */
#endif
BOOL WINAPI GetTransform(TvnDrawing* drawing, TvnSymbol* symbol, TvnTransform* transform);
/* clang-format on */
/* Replaces the matrix; the symbol's warps stay. */
BOOL WINAPI SetTransform(TvnDrawing* drawing, TvnSymbol* symbol, const TvnTransform* transform);
/* Moves the symbol by a displacement. */
BOOL WINAPI MoveSymbol(TvnDrawing* drawing, TvnSymbol* symbol, const POINT* displacement);
/* Turns it about a point. */
BOOL WINAPI RotateSymbol(TvnDrawing* drawing, TvnSymbol* symbol, WORD angle, const POINT* center);
/* Scales it about a point; 1 leaves an axis as it is. */
BOOL WINAPI ScaleSymbol(TvnDrawing* drawing, TvnSymbol* symbol, const POINT* center, double sx,
                        double sy);
/* Skews it about a point, by the angle's radians. With `vertical` the vertical lines lean. */
BOOL WINAPI ShearSymbol(TvnDrawing* drawing, TvnSymbol* symbol, WORD angle, const POINT* center,
                        BOOL vertical);

/* ---- Other services ---- */

/* <shlwapi.h> gives this name to a function of its own, which stays StrToIntA or StrToIntW. */
#undef StrToInt

/* Reads blanks, an optional '-' and digits, stopping before a digit that would overflow. Returns
 * the rest of the text. `value` may be NULL. */
LPCSTR WINAPI StrToInt(LPCSTR text, int* value);
/* Writes signed decimal, blank-padded on the left to `width`, and returns its length; 0 on failure.
 * The buffer must hold 12 characters, or width + 1 if that is more; a width counts up to 1023. */
int WINAPI IntToStr(int value, LPSTR buffer, DWORD width);
/* The same. */
int WINAPI LongToStr(LONG value, LPSTR buffer, DWORD width);
/* 3D scenes are not converted: always NULL. */
HGLOBAL WINAPI ReadAndConvert3DScene(HGLOBAL scene);

#ifdef __cplusplus
}
#endif

#endif /* TVNKELP_H */
