/*
 * Builds Windows metafiles, from GDI recordings or by writing single records, and checks how they
 * are read, played, converted to symbols and written back. The drawing tests compare two routes
 * from the same bits: PictureOf wraps them as a stored picture, then DrawOn renders the picture
 * itself on one canvas and the group from ConvertToGroup on another. RecordsOf stops a step
 * earlier and exposes the converted records, so that exact values can be checked. Other tests feed
 * in damaged bits, inspect what is handed to GDI, and check font substitution against registry
 * values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "import/legacy/font_substitutions.h"
#include "import/metafile/metafile_interpreter.h"
#include "import/metafile/metafile_picture.h"
#include "import/metafile/playable_metafile.h"
#include "render/metafile_context.h"
#include "support/archives.h"
#include "support/canvas.h"
#include "support/metafile_bytes.h"
#include "support/scratch_registry.h"

namespace tvn {
namespace {

using namespace test;

constexpr int kPixels = 300;
constexpr int kExtent = 3000;  // In hundredths of a millimetre.
// Ten units to each hundredth of a millimetre. DrawOn maps this box onto the whole canvas, so one
// pixel is 100 units, and one unit of a 100 by 100 window that fills the box is 300 units, or 3
// pixels.
constexpr CRect kBounds{0, 0, 10 * kExtent, 10 * kExtent};

// The stored form around the bits: a header field, the bounds and the bits, in one group. The
// round-trip test expects these bytes back from WriteRiff, so the order of the fields matters as
// well as their values. The height in the header is negative while the bounds are positive.
Bytes PictureFields(const Bytes& bits) {
  return Bytes().I32(0).Group(0x800000a0,
                              Bytes()
                                  .Field(160, Bytes().I16(8).I16(kExtent).I16(-kExtent).I16(0))
                                  .Field(163, Bytes().Rect(kBounds))
                                  .Field(161, bits));
}

// Returns null when ReadRiff refuses the fields. Most callers dereference the result at once, so
// they must pass bits that the reader accepts, even if the records inside are damaged.
CRefPtr<CMetafilePicture> PictureOf(const Bytes& bits) {
  RiffReader in(PictureFields(bits));
  auto picture = MakeRef<CMetafilePicture>();
  return picture->ReadRiff(in) ? picture : nullptr;
}

// A template so that a picture and the group converted from it go through the same context and
// matrix; any difference between two canvases then comes from the drawable.
template <class Drawable>
void DrawOn(const Canvas& canvas, Drawable& drawable) {
  const auto context = CRenderContext::CreateForDC(canvas.dc());
  // The division must be in floating point: 300 / 30000 is 0.01 here, but 0 in integers, which
  // would collapse the drawing into a point.
  constexpr double kScale = double{kPixels} / kBounds.right;
  context->SetViewMatrix({kScale, 0, 0, kScale, 0, 0});
  drawable.Draw(*context, {});
}

// Converts with a font table of its own, so no fonts carry over between calls. The table dies on
// return, and value() throws if the bits do not parse.
LegacyRing RecordsOf(const Bytes& bits) {
  LegacyFontTable fonts;
  return ConvertMetafileToRecords(ParseMetafile(bits).value(), {100, 100}, fonts);
}

TEST(MetafilePicture, ItsSymbolsLookLikeItsPlayback) {
  const auto picture = PictureOf(RichMetafile());
  const Canvas played(kPixels, kPixels), converted(kPixels, kPixels);
  DrawOn(played, *picture);
  DrawOn(converted, *picture->ConvertToGroup());
  // Two blank canvases would agree perfectly, so the playback must first cover more than 20,000 of
  // the 90,000 pixels before the comparison means anything.
  EXPECT_GT(played.InkCount(), 20000);
  EXPECT_LT(converted.Differences(played, 2), 100);
}

// A metafile as GDI records it, in a window of 100 by 100 units. `select` puts an object into the
// recording, and deletes it when the recording is done.
using Recording = std::function<void(HDC, const std::function<void(HGDIOBJ)>& select)>;

Bytes RecordedByGdi(const Recording& draw) {
  // Declared first and therefore destroyed last: the objects outlive the recording context, which
  // CloseMetaFile ends, and an object replaced by a later select stays alive until then.
  std::vector<UniqueHandle<HGDIOBJ, GdiObjectCloser>> objects;
  const HDC dc = CreateMetaFileA(nullptr);
  SetWindowExtEx(dc, 100, 100, nullptr);
  draw(dc, [&](HGDIOBJ object) {
    SelectObject(dc, object);
    objects.emplace_back(object);
  });
  const UniqueMetafile metafile(CloseMetaFile(dc));
  Bytes bits;
  // With no buffer the call returns the size in bytes; the second call then fills the buffer of
  // that size.
  bits.resize(GetMetaFileBitsEx(metafile.get(), 0, nullptr));
  GetMetaFileBitsEx(metafile.get(), bits.size(), bits.data());
  return bits;
}

// A negative height asks GDI for the height of the characters without the internal leading, not of
// the whole cell. Escapement and orientation are in tenths of a degree, so 900 is a quarter turn,
// and both get the same value.
HFONT ArialOfHeight(int height, int escapement = 0) {
  return CreateFontA(-height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0,
                     "Arial");
}

// Where the two must differ: text aligned at its top sits lower by the leading that a line of text
// has above its characters; a rotated text that is aligned at its baseline turns about a point
// below it; a dashed pen that GDI widens to more than a pixel stays dashed; and records that set
// the viewport act on picture units, not on pixels.
TEST(MetafilePicture, EveryKindOfRecordThatGdiWritesConvertsToWhatGdiPlays) {
  // Red, green, blue and black.
  const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB};
  // Two pixels of three bytes make six, padded to the eight that a DIB row needs. The bytes run
  // blue, green, red, and a positive height stores the bottom row first, so red and green are at
  // the bottom, blue and black at the top.
  static constexpr uint8_t kRows[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
  // The header can stand in for a BITMAPINFO because a 24-bit BI_RGB image needs no colour table
  // after it.
  const auto* format = reinterpret_cast<const BITMAPINFO*>(&header);
  const std::pair<const char*, Recording> cases[] = {
      {"pixels",
       [](HDC dc, auto) {
         for (int i = 0; i < 40; ++i) SetPixel(dc, 10 + i, 10 + i % 7, kRed);
       }},
      {"pattern blits",
       [](HDC dc, auto select) {
         select(CreateSolidBrush(kBlue));
         PatBlt(dc, 10, 10, 40, 30, PATCOPY);
         // Negative extents run left and up from the starting point: this covers x from 60 to 90
         // and y from 70 to 90.
         PatBlt(dc, 90, 90, -30, -20, PATCOPY);
       }},
      {"image blits",
       [&](HDC dc, auto) {
         StretchDIBits(dc, 5, 5, 30, 30, 0, 0, 2, 2, kRows, format, DIB_RGB_COLORS, SRCCOPY);
         SetDIBitsToDevice(dc, 50, 5, 2, 2, 0, 0, 0, 2, kRows, format, DIB_RGB_COLORS);
         void* bits = nullptr;
         const UniqueBitmap bitmap(
             CreateDIBSection(nullptr, format, DIB_RGB_COLORS, &bits, nullptr, 0));
         // The section was made from the same format, so its rows have the same eight-byte pitch
         // and can be filled in one copy.
         std::copy(std::begin(kRows), std::end(kRows), static_cast<uint8_t*>(bits));
         const UniqueDc source(CreateCompatibleDC(nullptr));
         // Declared after the DC and the bitmap, so it is undone first; a bitmap cannot be deleted
         // properly while a DC still has it selected.
         const ScopedSelect selected(source.get(), bitmap.get());
         StretchBlt(dc, 5, 50, 30, 30, source.get(), 0, 0, 2, 2, SRCCOPY);
         BitBlt(dc, 50, 50, 2, 2, source.get(), 0, 0, SRCCOPY);
       }},
      {"window mapping",
       [](HDC dc, auto select) {
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 200, 200, nullptr);
         SetWindowOrgEx(dc, -20, -10, nullptr);
         // Halves the extent of 200 to 100. With the next call moving the origin from (-20, -10)
         // to (-15, -5), the rectangle at 0 to 40 lands at 15 to 55 across the window, and 0 to 30
         // at 5 to 35 down it.
         ScaleWindowExtEx(dc, 1, 2, 1, 2, nullptr);
         OffsetWindowOrgEx(dc, 5, 5, nullptr);
         select(CreateSolidBrush(RGB(0, 128, 0)));
         Rectangle(dc, 0, 0, 40, 30);
         Ellipse(dc, 40, 40, 70, 60);
       }},
      {"fill modes and colours",
       [](HDC dc, auto select) {
         SetPolyFillMode(dc, WINDING);
         select(CreateSolidBrush(kRed));
         // The outline crosses itself, so the fill mode shows: WINDING fills the middle of the
         // star, ALTERNATE would leave it empty.
         const POINT star[] = {{50, 5}, {80, 90}, {5, 35}, {95, 35}, {20, 90}};
         Polygon(dc, star, 5);
         // Both squares run the same way round, so under WINDING the inner one is filled too;
         // under ALTERNATE it would be a hole.
         const POINT squares[] = {{10, 60}, {40, 60}, {40, 90}, {10, 90},
                                  {20, 70}, {30, 70}, {30, 80}, {20, 80}};
         const INT counts[] = {4, 4};
         PolyPolygon(dc, squares, counts, 2);
         SetPolyFillMode(dc, ALTERNATE);
         // The background mode is still opaque, so this yellow fills the gaps between the hatch
         // lines drawn next.
         SetBkColor(dc, RGB(255, 255, 0));
         select(CreateHatchBrush(HS_CROSS, kBlue));
         Rectangle(dc, 60, 60, 95, 95);
       }},
      {"outlines",
       [](HDC dc, auto select) {
         select(CreatePen(PS_SOLID, 5, kRed));
         select(CreateSolidBrush(kBlue));
         Chord(dc, 10, 10, 50, 50, 50, 30, 10, 30);
         Pie(dc, 50, 10, 90, 50, 90, 30, 70, 10);
         select(CreatePen(PS_SOLID, 1, kBlack));
         RoundRect(dc, 10, 60, 50, 90, 10, 10);
         Arc(dc, 50, 60, 90, 90, 90, 75, 50, 75);
         // With no outline, only the blue brush selected earlier marks this rectangle.
         select(CreatePen(PS_NULL, 1, 0));
         Rectangle(dc, 60, 5, 70, 9);
       }},
      {"texts",
       [](HDC dc, auto select) {
         SetTextColor(dc, kBlue);
         SetBkMode(dc, TRANSPARENT);
         select(ArialOfHeight(15));
         SetTextAlign(dc, TA_BASELINE);
         TextOutA(dc, 5, 20, "Base", 4);
         SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
         const RECT clip{0, 0, 100, 100};
         ExtTextOutA(dc, 95, 40, ETO_CLIPPED, &clip, "Right", 5, nullptr);
         // With TA_UPDATECP, text starts at the current position and the coordinates given to
         // TextOutA are ignored. "Moved" therefore stands at (5, 60), not at (0, 0), and MoveToEx
         // has to come before it.
         SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
         MoveToEx(dc, 5, 60, nullptr);
         TextOutA(dc, 0, 0, "Moved", 5);
         select(ArialOfHeight(15, 900));
         // Also drops TA_UPDATECP, so the (80, 90) of the next call counts again.
         SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
         TextOutA(dc, 80, 90, "Up", 2);
       }},
      {"texts on a mapping whose y goes up",
       [](HDC dc, auto select) {
         SetMapMode(dc, MM_ANISOTROPIC);
         // The negative extent with an origin at y = 100 puts 100 at the top and 0 at the bottom;
         // the baseline at 50 is halfway up, and the letters must still stand upright.
         SetWindowExtEx(dc, 100, -100, nullptr);
         SetWindowOrgEx(dc, 0, 100, nullptr);
         select(ArialOfHeight(15));
         SetTextAlign(dc, TA_BASELINE);
         TextOutA(dc, 5, 50, "Base", 4);
       }},
  };
  for (const auto& [name, draw] : cases) {
    const auto picture = PictureOf(RecordedByGdi(draw));
    const Canvas played(kPixels, kPixels), converted(kPixels, kPixels);
    DrawOn(played, *picture);
    DrawOn(converted, *picture->ConvertToGroup());
    // A case that plays as nothing would pass the comparison, hence the minimum of ink. The limit
    // below grows with the ink: 3,000 inked pixels allow fewer than 3000 / 100 + 10 = 40
    // differences.
    EXPECT_GT(played.InkCount(), 30) << name;
    // Text is measured in whole pixels of the screen, so its edges may stand a pixel or two apart.
    EXPECT_LT(converted.Differences(played, 3), played.InkCount() / 100 + 10) << name;
  }
}

TEST(MetafilePicture, IsWrittenAsItWasReadAndReadsAlikeFromAStream) {
  const Bytes bits = RichMetafile();
  const Bytes stored = Bytes().U32(0x10001).Add(PictureFields(bits));
  EXPECT_EQ(WrittenRiff([&](auto& out) { return PictureOf(bits)->WriteRiff(out); }), stored);

  // The stream form holds the same values without the group and its fields, yet the picture read
  // from it must write exactly the same RIFF bytes.
  StreamReader in(Bytes{0}.I16(8).I16(kExtent).I16(-kExtent).Rect(kBounds).Record(bits));
  const auto picture = MakeRef<CMetafilePicture>();
  EXPECT_TRUE(picture->ReadStream(in));
  EXPECT_EQ(WrittenRiff([&](auto& out) { return picture->WriteRiff(out); }), stored);
  // Forty bytes of 7 are no metafile: reading must fail, not yield an empty picture.
  EXPECT_FALSE(PictureOf(Bytes().Repeat(40, 7)));
}

TEST(MetafilePicture, DamageReachesNeitherGdiNorTheHostsSavedStates) {
  // Restores without a matching save, saves that are left open, object numbers that name nothing,
  // and counts and image sizes far larger than the data that follows them.
  const Bytes hostile = MetafileBytes()
                            .Add(META_RESTOREDC, {-1})
                            .Add(META_RESTOREDC, {1})
                            .Add(META_SAVEDC)
                            .Add(META_SAVEDC)
                            .Add(META_DELETEOBJECT, {0xffff})
                            .Add(META_SELECTOBJECT, {0x7000})
                            .Add(META_CREATEBRUSHINDIRECT, {BS_DIBPATTERNPT, 0, 0, 0x1234})
                            .Add(META_POLYGON, {0x7fff, 1, 2})
                            .Add(META_POLYPOLYGON, {1, 0xffff})
                            .Add(META_TEXTOUT, {0x7fff})
                            .Add(META_ESCAPE, {GETPHYSPAGESIZE, 0})
                            .Add(META_STRETCHDIB, {0, 0, 0, 9, 9, 0, 0, 9, 9, 0, 0},
                                 Bytes().U32(40).I32(9000).I32(9000).U16(1).U16(24).Repeat(24))
                            .Finish();
  const Canvas canvas(kPixels, kPixels);
  const int level = SaveDC(canvas.dc());
  DrawOn(canvas, *PictureOf(hostile));
  // SaveDC returns the depth of the stack. If the first call gave 1, this must give 2: the two
  // saves left open by the metafile would make it 4, and a restore that popped the host's state
  // would make it 1.
  EXPECT_EQ(SaveDC(canvas.dc()), level + 1);
  EXPECT_EQ(canvas.InkCount(), 0);
  // When no record yields a symbol the conversion returns null, so a caller has to test for it.
  EXPECT_FALSE(PictureOf(hostile)->ConvertToGroup());

  // A fixed seed, so a failing round can be repeated.
  std::mt19937 random(3);
  const Bytes whole = RichMetafile();
  for (int round = 0; round < 60; ++round) {
    Bytes bits = whole;
    // The first 18 bytes, the size of a METAHEADER, stay intact, so the damage falls on the
    // records. Each round overwrites up to four bytes, as the same position may come up twice.
    for (int i = 0; i < 4; ++i) bits[18 + random() % (bits.size() - 18)] = random();
    // Cuts 0 to 99 bytes off the end as well. The picture is used without a check, so a damaged or
    // missing tail must not make the reader refuse the whole metafile.
    const auto picture = PictureOf(bits.First(bits.size() - random() % 100));
    DrawOn(canvas, *picture);
    CMetafileRenderContext recording;
    recording.SetUnitsPerInch(kDrawingUnitsPerInch);
    // What is drawn is not compared; the draw has to finish and report success whatever the
    // records hold.
    EXPECT_TRUE(picture->Draw(recording, {}));
  }
}

TEST(MetafilePicture, AConvertedOneBitBitmapIsTransparent) {
  const Canvas canvas(kPixels, kPixels, kGreen);
  DrawOn(canvas, *PictureOf(RichMetafile())->ConvertToGroup());
  // The canvas starts green, so a green pixel inside the bitmap shows that its unset bits let the
  // background through, while the black one shows that the bitmap was drawn at all.
  EXPECT_EQ(std::pair(canvas.At(87, 252), canvas.At(111, 252)), std::pair(kGreen, kBlack));
}

TEST(MetafilePicture, GdiIsGivenWhatARecordHoldsAndNoMore) {
  // Sends a metafile through parsing, MakePlayableMetafile and GDI, then parses it again. The
  // result is the first record as GDI received it, or no bytes if the record was left out.
  const auto played = [](const MetafileBytes& metafile) {
    const UniqueMetafile playable = MakePlayableMetafile(*ParseMetafile(metafile.Finish()));
    Bytes bits;
    bits.resize(GetMetaFileBitsEx(playable.get(), 0, nullptr));
    GetMetaFileBitsEx(playable.get(), bits.size(), bits.data());
    const auto records = ParseMetafile(bits).value().records;
    return records.empty() ? Bytes() : Bytes().Add(records.front().bytes);
  };
  // Of one pixel, with four bytes for the table of its two colours or of its only one.
  const auto plays_dib = [&](int usage, uint32_t compression, uint32_t image_size, int colors) {
    // After the 40-byte header come four bytes of table and four of pixels. Those last four serve
    // both as a padded 8-bit row and as run-length data: one pixel of colour 0, then the end of
    // the bitmap.
    const Bytes dib = Bytes()
                          .U32(40)
                          .I32(1)
                          .I32(1)
                          .U16(1)
                          .U16(8)
                          .U32(compression)
                          .U32(image_size)
                          .Repeat(8)
                          .U32(colors)
                          .U32(0)
                          .Repeat(4)
                          .Add({1, 0, 0, 1});
    return !played(MetafileBytes().Add(META_STRETCHDIB, {0, 0, usage, 1, 1, 0, 0, 9, 9, 0, 0}, dib))
                .empty();
  };
  // Palette indexes take two bytes each, so two of them fit the four-byte table and the row
  // follows whole.
  EXPECT_TRUE(plays_dib(DIB_PAL_COLORS, BI_RGB, 0, 2));
  // As RGB entries two colours take eight bytes, which uses up the pixels too and leaves nothing
  // for the row.
  EXPECT_FALSE(plays_dib(DIB_RGB_COLORS, BI_RGB, 0, 2));
  EXPECT_TRUE(plays_dib(DIB_RGB_COLORS, BI_RLE8, 4, 1));
  // One entry leaves four bytes of pixels; a stated image size of 4 fits, 5 reaches past the end.
  EXPECT_FALSE(plays_dib(DIB_RGB_COLORS, BI_RLE8, 5, 1));
  // The flags for glyph indexes and for vertical spacing are removed, while the reading order, the
  // position, the count and the text pass unchanged.
  EXPECT_EQ(played(MetafileBytes().Add(META_EXTTEXTOUT,
                                       {1, 2, 2, ETO_GLYPH_INDEX | ETO_PDY | ETO_RTLREADING, 7})),
            Bytes().I16(1).I16(2).I16(2).I16(ETO_RTLREADING).I16(7));
}

TEST(MetafileInterpreter, BuildsRecordsInDeviceUnits) {
  const LegacyRing ring =
      RecordsOf(MetafileBytes()
                    .Add(META_CREATEPENINDIRECT, {PS_INSIDEFRAME, 2540, 0, 0, 0})
                    .Add(META_SELECTOBJECT, {0})
                    .Add(META_RECTANGLE, {20, 20, 10, 10})
                    .Add(META_POLYLINE, {1, 5, 5})
                    .Add(META_POLYGON, {2, 1, 2, 4, 6})
                    .Add(META_SETPIXEL, {0x1234, 0, 8, 7})
                    .Add(META_DIBBITBLT, {0, 0, 0, 0, 0, 9, 9, 0, 0})
                    .Add(META_MOVETO, {3, 4})
                    .Add(META_SETTEXTALIGN, {TA_UPDATECP | TA_RIGHT})
                    .Add(META_EXTTEXTOUT, {50, 50, 2, ETO_RTLREADING}, Bytes().Text("Hi"))
                    .Finish());
  // An assertion, because the lines below index four records. The polyline of a single point and
  // the DIBBITBLT without a bitmap leave none.
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_EQ(ring[0].origin, (CPoint{10, 10}));
  // Coordinates count from the record's origin, and GDI leaves out the right and bottom edges: 10
  // to 20 becomes 0 to 9.
  EXPECT_EQ(ring[0].Get<LegacyRectangle>()->rect, (CRect{0, 0, 9, 9}));
  EXPECT_EQ(std::tuple(ring[0].pen_width, ring[0].PenStyle(), ring[0].join_cap),
            std::tuple(480, 0, 0x20));
  // A polygon of two points becomes a line. Its points are (1, 2) and (4, 6), and the start is
  // their difference, (3, 4).
  EXPECT_EQ(ring[1].Get<LegacyLine>()->start, (CPoint{3, 4}));
  // The pixel is a fill in its own colour, and it does not take the selected pen, whose style came
  // out as 0 in the first record.
  EXPECT_EQ(std::tuple(ring[2].fill, ring[2].fill_color, ring[2].PenStyle()),
            std::tuple(0x40, 0x1234u, 5));
  // Metafile parameters store y before x, so the move is to (4, 3). TA_UPDATECP makes the text
  // start there rather than at (50, 50), and the flag itself is gone from the alignment: 3 in, 2
  // out.
  EXPECT_EQ(ring[3].origin, (CPoint{4, 3}));
  EXPECT_EQ(ring[3].Get<LegacyText>()->text, "Hi");
  EXPECT_EQ(ring[3].Get<LegacyText>()->alignment, 2);
}

// The region takes slot 0 although nothing draws with it, so the solid brush is number 1. Deleting
// slot 0 is where the versions part, and the later selects by number show which brush each one
// finds there.
TEST(MetafileInterpreter, EveryObjectTakesASlotAndTheVersionChoosesWhich) {
  const MetafileBytes metafile = MetafileBytes()
                                     .Add(META_CREATEREGION, {0})
                                     .Add(META_CREATEBRUSHINDIRECT, {BS_SOLID, 1, 0, 0})
                                     .Add(META_SELECTOBJECT, {1})
                                     .Add(META_ELLIPSE, {9, 9, 0, 0})
                                     .Add(META_DELETEOBJECT, {0})
                                     .Add(META_CREATEBRUSHINDIRECT, {BS_HATCHED, 2, 0, HS_CROSS})
                                     .Add(META_SELECTOBJECT, {0})
                                     .Add(META_ELLIPSE, {9, 9, 0, 0})
                                     .Add(META_CREATEBRUSHINDIRECT, {BS_PATTERN, 3, 0, 0})
                                     .Add(META_SELECTOBJECT, {2})
                                     .Add(META_ELLIPSE, {9, 9, 0, 0});
  const LegacyRing newer = RecordsOf(metafile.Finish(3)),
                   older = RecordsOf(metafile.Finish(3, 0x100));
  EXPECT_EQ(newer.at(0).fill_color, 1u);
  // The newer version puts the hatched brush into the freed slot 0. The older one still finds the
  // solid brush under 0, as if the deletion had moved the later objects down by one.
  EXPECT_EQ(newer.at(1).fill, 0xc4);
  EXPECT_EQ(older.at(1).fill, 0x40);
  // The pattern brush has number 2 in both versions, and without a bitmap it gives no fill.
  EXPECT_EQ(std::pair(newer.at(2).fill, older.at(2).fill), std::pair(kLegacyNoFill, kLegacyNoFill));
}

TEST(FontSubstitutions, AdjustMarkedFacesByStyleAndThenApplyAliases) {
  // Has to exist before the values are set and until the cases are done. The substitutions below
  // are given no arguments, so they are built only after every value is in place.
  const ScratchRegistry registry(HKEY_LOCAL_MACHINE);
  const std::string aliases = "Software\\Torvanique\\Vellumin\\6.0\\Tvn Font Aliases";
  const std::string adjust = "Software\\Torvanique\\Vellumin\\6.0\\Tvn Font Adjust";
  // The escape ends at the O, which is no hexadecimal digit; a face starting with a letter from A
  // to F would be swallowed into it.
  registry.Set(aliases, "\xb7Old", "New");
  registry.Set(aliases, "Plain", "");
  registry.Set(adjust, "\xb7Old Bold", "1.1,0.25");
  // An empty first number counts as 0, not as 1, so the height of 1000 becomes 0. An entry that is
  // empty altogether, as on the next line, changes nothing.
  registry.Set(adjust, "\xb7Old Bold Italic", ",0.5");
  registry.Set(adjust, "\xb7Old Italic", "");
  registry.Set(adjust, "Plain", "2");
  const FontSubstitutions substitutions;

  // Bit 1 of the style is bold and bit 2 italic, which together choose the entry: 1 finds "Old
  // Bold", so 1000 * 1.1 gives 1100. Names match by case, so the lower-case face finds neither
  // entry. "Plain" has no mark, so its factor of 2 is ignored, and its empty alias leaves the name
  // alone.
  const std::tuple<const char*, uint8_t, const char*, int32_t, double> cases[] = {
      {"\xb7Old", 1, "New", 1100, 0.25},  {"\xb7Old", 3, "New", 0, 0.5},
      {"\xb7Old", 2, "New", 1000, 0},     {"\xb7Old", 0, "New", 1000, 0},
      {"\xb7old", 1, "\xb7old", 1000, 0}, {"Plain", 0, "Plain", 1000, 0}};
  for (const auto& [face, style, new_face, height, line_adjustment] : cases) {
    LegacyFont font;
    font.spec.height = 1000;
    substitutions.Apply(face, LegacyFontStyles::FromBits(style), font);
    EXPECT_EQ(std::tuple(font.spec.Face(), font.spec.height, font.line_adjustment),
              std::tuple(new_face, height, line_adjustment));
  }
}

}  // namespace
}  // namespace tvn
