/*
 * Builds the starting inputs of the fuzz targets. The RIFF and stream seeds share one set of
 * symbol lists and add two whole documents, one of them compressed; the legacy, metafile and text
 * seeds are assembled by their own rules. What a function returns must fit the input form its
 * target expects: a bare record or a text body here relies on the frame that the input file
 * functions put round it.
 */
#include "seeds.h"

#include <algorithm>

#include "input_files.h"
#include "support/legacy_file.h"
#include "support/metafile_bytes.h"
#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"
#include "support/scene/every_kind.h"

namespace tvn::test {
namespace {

using namespace scene;

// Each specimen as it is, and again under a full matrix and a style that it imposes.
std::vector<Symbols> SymbolLists() {
  std::vector<Symbols> lists;
  for (const Specimen& specimen : Specimens()) {
    lists.push_back(specimen.symbols);
    Symbol group = Group(specimen.symbols).Transformed(Scaling(2, 3).Then(Turning(20, {9, 9})));
    constexpr CRect kBox{0, 0, kSpecimenSize, kSpecimenSize};
    // The plain list is already in, so the size is 1, 3, 5, 7 and so on, and halving it gives the
    // specimen's index. The first specimen is warped, the second stroked, the third shadowed, the
    // fourth used as a tile, and the fifth is warped again.
    switch (lists.size() / 2 % 4) {
      case 0:
        group.Warped(Wave(kBox, Mm(5)));
        break;
      case 1:
        group.Stroked(WidePen{.nib = {Mm(2), Mm(1)}, .dash = 3}).Imposing(kPenBits);
        break;
      case 2:
        group.Casting(CastShadow{Shifting(Mm(1), Mm(1))}).Imposing(kShadowBits).Clipped(kBox);
        break;
      default:
        // The right side is built from the old group before the assignment replaces it, so the
        // group ends up as the tile that fills an oval.
        group = Oval(kBox).Filled(TileFill{.tile = group, .scale_percent = {20, 20}});
    }
    lists.push_back({group});
  }
  return lists;
}

// The document's own records, with little in them.
Drawing Frame(bool compressed) {
  Drawing drawing = EveryKind();
  // Keeps the first symbol in the last layer of the first page; other layers and pages are left as
  // they are.
  drawing.pages.front().layers.back().symbols.resize(1);
  drawing.compressed = compressed;
  return drawing;
}

bool Contains(const Bytes& bytes, const Bytes& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

Bytes RiffRecords(const Symbols& symbols) {
  // A record holds one symbol, so a list of any other length, an empty one included, is wrapped in
  // a group to travel as one.
  return SymbolRecord(symbols.size() == 1 ? symbols.front() : Group(symbols), FileForm::Riff);
}

}  // namespace

std::vector<Bytes> RiffSeeds() {
  std::vector<Bytes> seeds{RiffFile(Frame(false)), RiffFile(Frame(true))};
  for (const Symbols& symbols : SymbolLists()) {
    const Bytes file = RiffFile(OnePage(symbols));
    // The frame that RiffInputFile puts round bare records has no such chunk, so symbols that need
    // one would lose its data; their file is kept whole. A chance match inside other data merely
    // gives a larger seed.
    const bool has_data_chunks = Contains(file, Bytes().Text("drbb"));
    seeds.push_back(has_data_chunks ? file : RiffRecords(symbols));
  }
  return seeds;
}

std::vector<Bytes> StreamSeeds() {
  std::vector<Bytes> seeds{CompoundStream(Frame(false)), CompoundStream(Frame(true))};
  // These are whole streams even for a single list, because the stream target adds no frame to its
  // input.
  for (const Symbols& symbols : SymbolLists()) seeds.push_back(CompoundStream(OnePage(symbols)));
  return seeds;
}

// Besides the whole, the settings with a few objects at a time. The first record is the level.
std::vector<Bytes> LegacySeeds() {
  constexpr uint8_t kObjectOpcode = 7, kFirstUnknownOpcode = 3;
  constexpr int kObjectsPerSeed = 3;
  const LegacyFile rich = RichLegacyFile();
  const auto& records = rich.records;
  // Records before this point go into the partial seeds as settings. If no record has this opcode,
  // it is the end, the loop does not run, and the two full files are the only seeds.
  const auto settings_end =
      std::ranges::find(records, kFirstUnknownOpcode, &LegacyFileRecord::opcode);
  std::vector<Bytes> seeds{rich.Build(1), rich.Build(2)};
  for (auto first = settings_end; first != records.end(); ++first) {
    if (first->opcode != kObjectOpcode) continue;
    // The search starts on an object, which counts as the first, and stops at the fourth, so the
    // range holds up to three objects and whatever records lie between or after them. Ranges
    // overlap: objects 1 to 3, then 2 to 4, with the last ones shorter.
    const auto last = std::find_if(first, records.end(), [objects = 0](const auto& record) mutable {
      return record.opcode == kObjectOpcode && ++objects > kObjectsPerSeed;
    });
    // The list starts with two seeds, so sizes 2 and 3 keep the level, size 4 drops it, and after
    // that one seed in four goes without. Dropping it means starting the copy one record later.
    const bool with_level = seeds.size() % 4 != 0;
    LegacyFile file{{records.begin() + !with_level, settings_end}};
    file.records.insert(file.records.end(), first, last);
    seeds.push_back(file.Build(1));
  }
  return seeds;
}

std::vector<Bytes> MetafileSeeds() {
  const Bytes region = Bytes().Repeat(10).U16(1).U16(2).I16(0).I16(0).I16(9).I16(9);
  const Bytes bitmap = Bytes().U16(0).U16(8).U16(8).U16(2).Add({1, 1});
  // A one-bit bitmap, 8 by 2 pixels. The 28 bytes finish the 40-byte header and give the first
  // colour; the last 12 give the second colour and two rows, each padded to four bytes.
  const Bytes dib = Bytes().U32(40).I32(8).I32(2).U16(1).U16(1).Repeat(28).Repeat(12, 0xcc);
  // Metafile parameters are 16-bit words, so the 32-bit raster operation 0x00CC0020 is split into
  // 0x0020 and 0x00CC, low word first.
  const int copy_low = LOWORD(SRCCOPY), copy_high = HIWORD(SRCCOPY);
  const auto start = [] { return MetafileBytes().Add(META_SETWINDOWEXT, {20, 20}); };
  // Created objects take the lowest free index, and later records name them by it. In the third
  // picture the region is 0 and the brush 1, which is why the fill passes {0, 1}; reordering the
  // creations would change what those numbers mean.
  return {
      RichMetafile(),
      Sailboat({}).metafile,
      start()
          .Add(META_CREATEREGION, {}, Bytes(region).U16(2).I16(0).I16(9).I16(0).I16(9).U16(2))
          .Add(META_CREATEPATTERNBRUSH, {}, Bytes(bitmap).Repeat(22).Repeat(16, 0x55))
          .Add(META_FILLREGION, {0, 1})
          .Add(META_FRAMEREGION, {0, 1, 2, 2})
          .Add(META_INVERTREGION, {0})
          .Add(META_SELECTCLIPREGION, {0})
          .Add(META_OFFSETCLIPRGN, {1, 1})
          .Add(META_EXCLUDECLIPRECT, {4, 4, 2, 2})
          .Add(META_PAINTREGION, {0})
          .Finish(),
      start()
          .Add(META_CREATEPALETTE, {0x300, 2, 255, 0, 0, 255})
          .Add(META_SELECTPALETTE, {0})
          .Add(META_SETPALENTRIES, {0, 1, 9, 9})
          .Add(META_REALIZEPALETTE)
          .Add(META_DIBCREATEPATTERNBRUSH, {BS_DIBPATTERN, DIB_RGB_COLORS}, dib)
          .Add(META_SELECTOBJECT, {1})
          .Add(META_EXTFLOODFILL, {0, 0, 0, 5, 5})
          .Add(META_SETPIXEL, {0, 0, 3, 3})
          .Add(META_ESCAPE, {PASSTHROUGH, 4, 2, 0x2020})
          .Finish(),
      start()
          .Add(META_DIBBITBLT, {copy_low, copy_high, 0, 0, 2, 8, 0, 0}, dib)
          .Add(META_DIBSTRETCHBLT, {copy_low, copy_high, 2, 8, 0, 0, 9, 9, 2, 0}, dib)
          .Add(META_SETDIBTODEV, {DIB_RGB_COLORS, 2, 0, 0, 0, 2, 8, 12, 0}, dib)
          .Add(META_BITBLT, {copy_low, copy_high, 0, 0, 8, 8, 9, 9}, Bytes(bitmap).Repeat(16, 0x55))
          .Finish(),
      start()
          .Add(META_SETMAPMODE, {MM_ISOTROPIC})
          .Add(META_SETVIEWPORTEXT, {40, 40})
          .Add(META_SCALEWINDOWEXT, {1, 2, 1, 2})
          .Add(META_CREATEFONTINDIRECT, {-9, 4, 300, 0, 400, 0x101, 1, 0, 0}, {'A', 0})
          .Add(META_SELECTOBJECT, {0})
          .Add(META_SETTEXTCHAREXTRA, {1})
          .Add(META_SETTEXTJUSTIFICATION, {1, 4})
          .Add(META_EXTTEXTOUT, {9, 2, 2, ETO_OPAQUE, 0, 0, 20, 20, 0x6141, 5, 5})
          .Finish(),
  };
}

// A list of several texts closes each body but the last, and opens the next.
std::vector<Bytes> TextSeeds() {
  const Bytes prefix = TextInputPrefix();
  // The prefix ends with the tag that opens a text body, so its last four bytes are what to search
  // for. The span points into the prefix, which must outlive it.
  const auto body_tag = std::span(prefix).last(sizeof(uint32_t));
  std::vector<Bytes> seeds;
  for (const Specimen& specimen : Specimens()) {
    const Body& first = *specimen.symbols.front().body;
    if (!std::holds_alternative<PlainTextBody>(first) &&
        !std::holds_alternative<RichTextBody>(first))
      continue;
    const Bytes group = SymbolRecord(Group(specimen.symbols), FileForm::Riff);
    const Bytes body_end = TextInputSuffix().First(sizeof(uint32_t));
    const auto begin = std::search(group.begin(), group.end(), body_tag.begin(), body_tag.end());
    // The last closing tag is wanted, not the first: with two texts, stopping at the first would
    // cut off the second. The outermost tags are left out because TextInputFile puts them back.
    const auto end = std::find_end(group.begin(), group.end(), body_end.begin(), body_end.end());
    seeds.emplace_back(std::span(begin + body_tag.size(), end));
  }
  return seeds;
}

}  // namespace tvn::test
