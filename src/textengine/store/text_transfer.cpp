/*
 * Moves text between paragraph chains and outside forms: text records with style runs, plain byte
 * streams and strings. RecordReader splits a record into paragraphs, while ReadPlainChain builds a
 * chain from bytes, and a string is fed to it as if it were a stream. Text added to a block is
 * first built as a separate chain and then handed to TeAppendToFlow. TeSetText instead refills the
 * existing chain in place, so it must free the leftovers, compose the flow and revalidate the
 * selection itself.
 */
#include "textengine/store/text_transfer.h"

#include <optional>
#include <utility>
#include <vector>

#include "textengine/blocks.h"
#include "textengine/char_classes.h"
#include "textengine/edit/selection.h"

namespace tvn {
namespace {

constexpr std::string_view kPlainParagraphBreak = "\r\r";

void AppendBytes(std::string& text, uint16_t code) {
  // The low byte holds the lead byte and goes out first, the reverse of DoubleByteCode: lead 0x81
  // and trail 0x40 make 0x4081, which is written as 0x81, 0x40.
  text += static_cast<char>(code);
  if (TeIsDoubleByte(code)) text += static_cast<char>(code >> 8);
}

uint16_t DoubleByteCode(uint8_t lead, uint8_t trail) {
  return static_cast<uint16_t>(lead | trail << 8);
}

bool IsComplexScript(TeHost& host, TeStyle style) {
  return style != TeStyle::None && host.HostIsComplexScriptRun(style);
}

// Takes a text record apart, a paragraph at a time.
class RecordReader {
 public:
  RecordReader(TeHost& host, const TeTextRecord& record, TeStyle fallback)
      : host_(host), record_(record), fallback_(fallback) {
    // The first run's style applies from the first byte whatever its start says, which is why
    // next_run_ begins at 1.
    SetStyle(record.runs.empty() ? fallback : record.runs.front().style);
  }

  // The record's last paragraph end begins no further paragraph.
  bool AtEnd() const { return position_ >= record_.characters.size(); }

  void TeParagraphFromRecord(TeParagraph& paragraph) {
    TeCellArray cells;
    std::vector<TeRun> runs;
    // The paragraph is emptied first, and its arrays grow from their first sizes.
    paragraph.run_capacity = kTeFirstRunCapacity;
    paragraph.cell_capacity = kTeFirstCellCapacity;
    while (!AtEnd()) {
      const uint16_t code = NextCode();
      if (code == kTeParagraphEnd) break;
      // A soft hyphen gets no cell of its own but marks the cell before it: a, b, soft hyphen, c
      // gives three cells with the flag on b. At the start of a paragraph it is dropped.
      if (code == kTeSoftHyphen) {
        if (!cells.empty()) cells[cells.size() - 1].flags |= TeCellFlag::SoftHyphen;
      } else if (code != kTeEndOfText) {
        // A run is opened only when a cell is about to be added, so a style change without text
        // leaves no empty run. Its start is the index that cell will get.
        if (runs.empty() || runs.back().value != style_) {
          TeGrowWhenReached(paragraph.run_capacity, static_cast<int64_t>(runs.size()) + 1,
                            kTeRunGrowth);
          runs.push_back({cells.size(), style_});
        }
        TeGrowWhenReached(paragraph.cell_capacity, int64_t{cells.size()} + 1, kTeCellGrowth);
        cells.Append({code});
      }
    }
    // An empty paragraph still keeps the style in force at its end. The size must be taken here,
    // before the cells are moved away.
    paragraph.runs = runs.empty() ? RunList(style_) : RunList(std::move(runs), cells.size());
    paragraph.cells = std::move(cells);
    paragraph.flags |= TeFlag::Measure | TeFlag::Compose;
  }

 private:
  void SetStyle(TeStyle style) {
    style_ = style == TeStyle::None ? fallback_ : style;
    // Kept with the style, so that the host is asked once per style change and not for each byte.
    complex_ = IsComplexScript(host_, style_);
  }

  uint16_t NextCode() {
    const std::vector<TeTextRun>& runs = record_.runs;
    // Starts count bytes, not characters, and must be in ascending order. When several runs have
    // been reached, the last one wins. The signed comparison treats a negative start as already
    // reached.
    for (; next_run_ < runs.size() && std::cmp_less_equal(runs[next_run_].start, position_);
         ++next_run_) {
      SetStyle(runs[next_run_].style);
    }
    const uint8_t byte = record_.characters[position_++];
    // A lead byte that ends the record has no trail byte and is returned as a single-byte code.
    // Callers must check AtEnd before asking for a code.
    if (!complex_ || AtEnd() || !host_.HostIsDBCSLeadByte(byte)) return byte;
    return DoubleByteCode(byte, record_.characters[position_++]);
  }

  TeHost& host_;
  const TeTextRecord& record_;
  const TeStyle fallback_;
  size_t position_ = 0;
  size_t next_run_ = 1;
  TeStyle style_{};
  bool complex_ = false;
};

// Fills the paragraph and those behind it, making more as needed. Returns the last one filled.
TeParagraph& TeReadChainFromRecord(TextEngineContext& context, TeParagraph& first,
                                   const TeTextRecord& record, TeStyle fallback) {
  RecordReader reader(context.host, record, fallback);
  for (TeParagraph* paragraph = &first;; paragraph = paragraph->next) {
    // The old lines describe cells that are about to be replaced.
    TeReleaseLines(*paragraph);
    reader.TeParagraphFromRecord(*paragraph);
    // Tested after filling, so an empty record still yields one empty paragraph.
    if (reader.AtEnd()) return *paragraph;
    if (!paragraph->next) TeCreateParagraph(context, fallback, paragraph, paragraph->index + 1);
  }
}

void TeParagraphToRecord(const TeParagraph& paragraph, TeTextRecord& record) {
  const auto append = [&](uint16_t code, TeStyle style) {
    // Compared across paragraphs too, so text that keeps its style shares one run. Starts are byte
    // offsets: after a single double-byte character the next run starts at 2.
    if (record.runs.empty() || record.runs.back().style != style) {
      record.runs.push_back({Saturate(record.characters.size()), style});
    }
    AppendBytes(record.characters, code);
  };
  // Moves only forward. With runs starting at 0 and 3, cells 0 to 2 take the first style and cell
  // 3 the second. For the last run, StartOf(run + 1) must not lie below the length.
  size_t run = 0;
  for (int32_t i = 0; i < paragraph.length(); ++i) {
    while (paragraph.runs.StartOf(run + 1) <= i) ++run;
    append(paragraph.cells[i].code, paragraph.runs[run].value);
  }
  append(kTeParagraphEnd, TeLastStyleOf(paragraph));
}

// Returns whether another paragraph follows.
bool TeReadPlainCells(TeHost& host, TeParagraph& paragraph, bool complex, const TeReadFn& read) {
  TeCellArray& cells = paragraph.cells;
  const auto append = [&](uint16_t code) {
    TeGrowWhenReached(paragraph.cell_capacity, int64_t{cells.size()} + 1, kTeCellGrowth);
    cells.Append({code});
  };
  const auto read_byte = [&](uint8_t& byte) { return read({&byte, 1}) == 1; };
  for (uint8_t byte = 0; read_byte(byte);) {
    // Promises another paragraph even if the stream ends right here, so text that closes with a
    // paragraph end gets an empty last paragraph, unlike a text record.
    if (byte == kTeParagraphEnd) return true;
    if (complex && host.HostIsDBCSLeadByte(byte)) {
      uint8_t trail = 0;
      if (!read_byte(trail)) break;
      append(DoubleByteCode(byte, trail));
      continue;
    }
    // Compares with the last cell kept, so a row of hyphens of any length shrinks to one: a--b
    // becomes a-b.
    const bool doubled =
        byte == kTeHyphen && !cells.empty() && cells[cells.size() - 1].code == byte;
    if (TeClassOf(byte).Any() && !doubled) append(byte);
  }
  return false;
}

TeParagraph& ReadPlainChain(TextEngineContext& context, TeStyle style, const TeReadFn& read) {
  const bool complex = IsComplexScript(context.host, style);
  TeParagraph& first = TeCreateParagraph(context, style);
  // A failed read looks the same as the end of the text, so the chain holds whatever arrived and
  // no error is passed on.
  for (TeParagraph* last = &first; TeReadPlainCells(context.host, *last, complex, read);) {
    last = &TeCreateParagraph(context, style, last, last->index + 1);
  }
  return first;
}

std::string PlainTextOf(const TeParagraph* paragraph) {
  std::string text;
  for (; paragraph; paragraph = paragraph->next) {
    for (const TeCell& cell : paragraph->cells) {
      // Codes below the space are left out, apart from tab and newline. Soft hyphens are cell
      // flags and do not appear either.
      if (cell.code >= kTeSpace || cell.code == kTeTab || cell.code == kTeNewline) {
        AppendBytes(text, cell.code);
      }
    }
    // The break stands between paragraphs: three paragraphs get two breaks, and none follows the
    // last.
    if (paragraph->next) text += kPlainParagraphBreak;
  }
  return text;
}

}  // namespace

TeStatus TeGetText(const TextEngineContext& context, const TeParagraph* paragraph,
                   TeTextRecord& record) {
  if (!TeIsEngineObject(context, paragraph)) return TE_ERR_NOT_OBJECT;
  record = {};
  for (; paragraph; paragraph = paragraph->next) TeParagraphToRecord(*paragraph, record);
  return TE_OK;
}

TeStatus TeAppendText(TextEngineContext& context, TeTextBlock* block, const TeTextRecord& record) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  TeParagraph& chain = TeCreateParagraph(context, TeStyle::None);
  TeReadChainFromRecord(context, chain, record, TeDefaultStyleOf(*block));
  return TeAppendToFlow(context, *block, chain);
}

TeStatus TeSetText(TextEngineContext& context, TeParagraph* paragraph, const TeTextRecord& record) {
  if (!TeIsEngineObject(context, paragraph)) return TE_ERR_NOT_OBJECT;
  TeTextBlock* flow = TeFindFlowOfText(context, *paragraph);
  if (!flow) return TE_ERR_LINK;
  // Must be settled before the record is read, because reading replaces the runs that
  // TeFirstStyleOf looks at.
  const TeStyle fallback =
      context.default_style != TeStyle::None ? context.default_style : TeFirstStyleOf(*paragraph);
  TeParagraph* last = &TeReadChainFromRecord(context, *paragraph, record, fallback);
  while (last != paragraph && last->cells.empty()) last = last->previous;
  // Trailing empty paragraphs go, but the given one stays even if it is empty. Old paragraphs that
  // the record did not reach go as well: a record that fills 2 of 5 leaves the other 3 to be
  // freed.
  TeFreeChain(context, last->next);

  TeBeginReport(context);
  const TeStatus status = TeMarkAndCompose(context, *flow);
  // Comes last, since paragraphs the selection may refer to have been refilled or freed.
  TeRevalidateSelection(context);
  return status;
}

TeStatus TeReadPlainText(TextEngineContext& context, TeTextBlock* block, TeStyle style,
                         const TeReadFn& read) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  return TeAppendToFlow(context, *block, ReadPlainChain(context, style, read));
}

TeStatus TeReadPlainParagraphs(TextEngineContext& context, TeParagraph*& chain,
                               const TeReadFn& read) {
  chain = &ReadPlainChain(context, context.default_style, read);
  return TE_OK;
}

TeStatus TeWritePlainText(const TextEngineContext& context, const TeParagraph* paragraph,
                          const TeWriteFn& write) {
  if (!TeIsEngineObject(context, paragraph)) return TE_ERR_NOT_OBJECT;
  const std::string text = PlainTextOf(paragraph);
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  // Empty text succeeds without a call to the host.
  return bytes.empty() || write(bytes) == bytes.size() ? TE_OK : TE_ERR_STREAM;
}

TeStatus TeImportText(TextEngineContext& context, std::string_view text, TeParagraph*& chain) {
  // Text ends at the first null character. Without one, find returns npos and substr keeps
  // everything.
  text = text.substr(0, text.find('\0'));
  // Each call takes the bytes it returns off the front of the view. Once the view is empty it
  // returns 0 instead of the 1 asked for, which ends the reading. With no style, bytes are not
  // paired into double-byte codes.
  chain = &ReadPlainChain(context, TeStyle::None, [&](std::span<uint8_t> buffer) {
    const size_t count = text.copy(reinterpret_cast<char*>(buffer.data()), buffer.size());
    text.remove_prefix(count);
    return count;
  });
  return TE_OK;
}

TeStatus TeExportText(const TextEngineContext& context, const TeParagraph* paragraph,
                      std::string& text) {
  if (!TeIsEngineObject(context, paragraph)) return TE_ERR_NOT_OBJECT;
  text = PlainTextOf(paragraph);
  return TE_OK;
}

TeStatus TeExportText(const TextEngineContext& context, const TeTextBlock* block,
                      std::string& text) {
  if (!TeIsContextBlock(context, block)) return TE_ERR_NOT_OBJECT;
  // Exports from the block's text pointer, so the result is not limited to the part that the block
  // displays.
  text = PlainTextOf(block->text);
  return TE_OK;
}

}  // namespace tvn
