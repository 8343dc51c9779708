/*
 * Checks frames linked into a chain that share one story, and the symbols that hold text frames.
 * Chain() builds three linked boxes, and Reloaded() sends symbols through an archive and back, so
 * that tests can compare text and drawn pixels before and after. The chain tests take frames out,
 * replace their text or store them in another order. The symbol tests cover shared frames,
 * setters, bounds under a transform and copies edited on two threads.
 */
#include <gtest/gtest.h>

#include "geometry/rects.h"
#include "model/symbol_factory.h"
#include "model/symbols/group_symbol.h"
#include "support/archives.h"
#include "support/threads.h"
#include "text/frames.h"

namespace tvn::test {
namespace {

using Symbols = std::vector<CRefPtr<CTextSymbol>>;

const CSolidFill kRedFill(EngineColorRed);
constexpr std::string_view kStory = "alpha bravo delta gamma hotel kilos";

// Three boxes side by side, each of which shows two words of the story.
Symbols Chain() {
  Symbols symbols;
  const auto chain = MakeRef<CTextFrameChain>();
  for (int32_t left = 0; left < 45000; left += 15000) {
    const auto frame = EngineFrame(left == 0 ? std::optional(kStory) : std::nullopt,
                                   MakeRef<CRectGeometry>(CRect{left, 0, left + 15000, 11500}));
    // The first frame brings the story and the engine. A later one must join that engine before
    // its block is linked, since TeLinkBlocks works within one context. The first frame is already
    // in the chain by then, because each round ends with AddFrame.
    if (left != 0) {
      EXPECT_TRUE(frame->JoinChainEngine(*chain->GetFirstFrame()));
      EXPECT_EQ(TeLinkBlocks(frame->engine_doc->context,
                             symbols.back()->GetTextFrame()->state.block(), frame->state.block()),
                TE_OK);
    }
    chain->AddFrame(*frame);
    symbols.push_back(MakeRef<CTextSymbol>(frame));
  }
  return symbols;
}

std::string TextOf(const CRefPtr<CTextSymbol>& symbol) {
  return symbol->GetTextFrame()->state.GetText();
}

Symbols Reloaded(const Symbols& symbols, uint16_t version = kCurrentFormatVersion) {
  const auto write = [&](CRiffArchive& out) {
    return std::ranges::all_of(symbols, [&](auto& symbol) { return symbol->WriteRiff(out); });
  };
  RiffReader in(WrittenRiff(write, version).value(), version);
  Symbols read;
  uint32_t tag;
  // Each symbol is preceded by its tag. The loop ends at the end of the data or at the first
  // failure, and only the status tells the two apart, so it is checked afterwards.
  for (CRefPtr<CSymbol> symbol; !in.AtEnd() && in.Read(tag) && ReadSymbolRiff(in, symbol);)
    read.push_back(RefCast<CTextSymbol>(symbol));
  EXPECT_EQ(in.status(), LoadStatus::None);
  return read;
}

TEST(FrameChain, FramesAreFoundByPointAndStyledThroughTheHead) {
  const Symbols symbols = Chain();
  CTextFrame& first = *symbols[0]->GetTextFrame();
  CTextFrame& second = *symbols[1]->GetTextFrame();
  // x = 15000 is the edge that the first two boxes share: the search for a frame gives the first,
  // the search for a block record the second. A point outside the boxes, like (-1, 0), gives the
  // record of the frame that was asked.
  EXPECT_EQ(first.chain->FindFrameAt({15000, 0}), &first);
  EXPECT_EQ(first.FindBlockRecordAt({15000, 0}), &second.state.block_host->record);
  EXPECT_EQ(second.FindBlockRecordAt({-1, 0}), &second.state.block_host->record);

  // A fill set through the second symbol is kept in the head's state and not in the second
  // frame's, yet all three boxes are drawn in it.
  symbols[1]->SetFill(&kRedFill);
  EXPECT_TRUE(first.state.fill->IsEqual(kRedFill));
  EXPECT_FALSE(second.state.fill->IsEqual(kRedFill));
  for (const auto& symbol : symbols) EXPECT_GT(Sheet(*symbol).Count(kRed), 100);
}

TEST(FrameChain, SurvivorsKeepTheWholeTextInAnyOrderOfDeath) {
  std::array order{0, 1, 2};
  do {
    Symbols symbols = Chain();
    for (const int victim : order) {
      Symbols alive = symbols;
      std::erase(alive, nullptr);
      for (const auto& symbol : alive) EXPECT_GT(Sheet(*symbol).InkCount(), 100);
      const Symbols read = Reloaded(alive);
      ASSERT_EQ(read.size(), alive.size());
      EXPECT_EQ(TextOf(read.back()), kStory);
      // `alive` still holds this symbol, so it dies only when the round ends and `alive` goes. The
      // next round then draws and stores the survivors, down to a single frame, which must still
      // give the whole story.
      symbols[victim] = nullptr;
    }
  } while (std::ranges::next_permutation(order).found);
}

TEST(FrameChain, ReplacingTextTakesAFrameAndItsWordsOutInAnyOrder) {
  const Symbols middle = Chain();
  // The middle box leaves with the words it showed, "delta gamma ", and the other two close up
  // around the gap.
  ASSERT_TRUE(middle[1]->ReplaceText("x"));
  EXPECT_EQ(TextOf(middle[0]), "alpha bravo hotel kilos");

  std::array order{0, 1, 2};
  do {
    const Symbols symbols = Chain();
    for (const int index : order) {
      ASSERT_TRUE(symbols[index]->ReplaceText("new " + std::to_string(index)));
      EXPECT_FALSE(symbols[index]->GetTextFrame()->chain);
      for (const auto& symbol : Reloaded(symbols)) EXPECT_GT(Sheet(*symbol).InkCount(), 100);
    }
    for (const int index : order) EXPECT_EQ(TextOf(symbols[index]), "new " + std::to_string(index));
  } while (std::ranges::next_permutation(order).found);
}

TEST(FrameChain, FramesStoredInAnyOrderShowWhatTheyShowed) {
  for (const bool at_anchor : {false, true}) {
    SCOPED_TRACE(at_anchor);
    const Symbols chain = Chain();
    // Its place then depends on how much of the text it takes.
    if (at_anchor) chain[0]->GetTextFrame()->SetFrameLayout({20000, 20000}, 4, kAlignBottom);
    // The head is stored second, so the reader meets a later frame of the chain before it. Symbols
    // come back in the order of the file, which is why read[1] must be the head.
    const Symbols stacked{chain[2], chain[0], chain[1]};
    const Symbols read = Reloaded(stacked);
    ASSERT_EQ(read.size(), stacked.size());
    for (size_t i = 0; i < read.size(); ++i)
      EXPECT_EQ(Sheet(*read[i]).Differences(Sheet(*stacked[i])), 0) << i;
    EXPECT_EQ(&read[1]->GetTextFrame()->Head(), read[1]->GetTextFrame());
    // And so once more, now that the chain is no longer in the order of the file.
    const Symbols again = Reloaded(read);
    for (size_t i = 0; i < read.size(); ++i)
      EXPECT_EQ(Sheet(*again[i]).Differences(Sheet(*stacked[i])), 0) << i;
  }
}

TEST(FrameChain, CopiesAndTheOldestFilesHaveWhatEachFrameShows) {
  Symbols symbols = Chain();
  const Sheet shown(*symbols[1]);
  const Symbols old = Reloaded(symbols, kOldestFormatVersion);
  const auto copy = RefCast<CTextSymbol>(symbols[1]->Copy());
  // This lets go of the source symbols, so the copy has to stand on its own, with the words of its
  // box as its whole text.
  symbols.clear();
  for (const auto& symbol : {copy, old.at(1)}) {
    EXPECT_FALSE(symbol->GetTextFrame()->chain);
    EXPECT_EQ(symbol->GetTextFrame()->owner, symbol.GetPtr());
    EXPECT_EQ(TextOf(symbol), "delta gamma ");
    EXPECT_EQ(Sheet(*symbol).Differences(shown), 0);
  }
}

TEST(FrameChain, TheRecordIsWrittenOnceAndReadWithExcess) {
  const Symbols symbols = Chain();
  const CTextFrame& frame = *symbols[0]->GetTextFrame();
  int32_t index;
  const auto twice = [&](CRiffArchive& out) {
    return frame.chain->WriteRiff(out, index) && frame.chain->WriteRiff(out, index);
  };
  // The first write gives the chain index 1 and stores its three frames as a count; the second
  // stores only -1, which refers back to index 1.
  EXPECT_EQ(WrittenRiff(twice), Bytes()
                                    .Group(0xc0000082, Bytes().I32(1).Field(135, Bytes().U32(3)))
                                    .Group(0xc0000082, Bytes().I32(-1)));

  // The field holds two words where one is expected: 9 is taken as the count and the 0 after it is
  // skipped. The chain is registered under 4, so -4 finds it.
  RiffReader in(Bytes().I32(4).Field(135, Bytes().U32(9).U32(0)).U32(0xc0000083));
  const auto chain = MakeRef<CTextFrameChain>();
  EXPECT_TRUE(chain->ReadRiff(*frame.engine_doc, in) && in.AtEnd());
  EXPECT_EQ(frame.engine_doc->frames_expected, 9u);
  EXPECT_EQ(in.GetObject<CTextFrameChain>(-4), chain);

  // Index 0 registers nothing, but the record is still read to its end.
  RiffReader unnumbered(Bytes().I32(0).Field(135, Bytes().U32(5)).U32(0xc0000083).U32(0xc0000081));
  EXPECT_TRUE(MakeRef<CTextFrameChain>()->ReadRiff(*frame.engine_doc, unnumbered));
  EXPECT_EQ(frame.engine_doc->frames_expected, 5u);
  uint32_t next = 0;
  EXPECT_TRUE(unnumbered.Read(next) && unnumbered.AtEnd());
  EXPECT_EQ(next, 0xc0000081);
}

TEST(TextSymbol, ASharedFrameIsStoredOnceAndOutlivesItsOwner) {
  const auto frame = EngineFrame("shared");
  Symbols read = Reloaded({MakeRef<CTextSymbol2>(frame), MakeRef<CTextSymbol>(frame)});
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->GetCapabilities().bits(), 0x1cu);
  EXPECT_EQ(read[0]->GetTextFrame(), read[1]->GetTextFrame());
  // The frame's owner was the symbol read last. When that symbol dies the owner must become null,
  // or the frame would point at a dead symbol while the other still draws it.
  read.pop_back();
  EXPECT_EQ(read[0]->GetTextFrame()->owner, nullptr);
  EXPECT_GT(Sheet(*read[0]).InkCount(), 100);
}

TEST(TextSymbol, SettersTakeTheirBitsAndNeedAFrame) {
  CTextSymbol label(PlainFrame("label")), empty;
  for (CTextSymbol* symbol : {&label, &empty}) {
    // All bits are offered to each setter, but each takes only its own, so the label ends at
    // 0x487b0000 and not at all ones. The symbol without a frame takes none.
    symbol->SetPen(&EngineBlackPen(), {~0u});
    symbol->SetFill(&kRedFill, {~0u});
    symbol->SetShadow(nullptr, {~0u});
    symbol->SetCharFormat(symbol->GetCharFormat(), {~0u});
    EXPECT_FALSE(symbol->ReplaceText("refused"));
  }
  EXPECT_EQ(label.attribute_word().bits, 0x487b0000u);
  EXPECT_EQ(empty.attribute_word().bits, 0u);
  EXPECT_EQ(empty.GetBounds(), kEmptyRect);
}

TEST(TextSymbol, ReplacedTextKeepsItsColourAndIsMeasuredAgainInAGroupsCopy) {
  CSymbolList children;
  children.AddTail(MakeRef<CTextSymbol>(EngineFrame("a")));
  const auto group = MakeRef<CGroupSymbol>(children);
  const CRect before = group->GetBounds();
  const auto copy = RefCast<CGroupSymbol>(group->Copy());
  const auto symbol = RefCast<CTextSymbol>(*copy->children().begin());
  symbol->SetFill(&kRedFill);
  ASSERT_TRUE(symbol->ReplaceText("much longer"));
  // The group's copy must not keep the bounds it had with "a"; the new text makes it more than
  // five times as wide.
  EXPECT_GT(copy->GetBounds().Width(), 5 * before.Width());
  EXPECT_GT(Sheet(*copy).Count(kRed), 100);
  EXPECT_EQ(Sheet(*group).Count(kRed), 0);
}

TEST(TextSymbol, InkAndFramesLieAtTheBoundsUnderATransform) {
  const auto backed = EngineFrame("Backed\rtext");
  backed->SetSecondFill(&kRedFill);
  for (const auto& frame : {PlainFrame("Plain text"), EngineFrame("Engine\rtext"), backed}) {
    CTextSymbol symbol(frame);
    symbol.Rotate({}, 200);
    symbol.Move({10000, 15000});
    const CRect b = symbol.GetBounds();
    const CRect pixels{b.left / kUnitsPerPixel, b.top / kUnitsPerPixel, b.right / kUnitsPerPixel,
                       b.bottom / kUnitsPerPixel};
    const CRect ink = Sheet(symbol).InkBounds();
    const CRect allowed = InflatedRect(pixels, 3, 3);
    EXPECT_TRUE(allowed.Contains(ink.TopLeft()) && allowed.Contains(ink.BottomRight()));

    const CRect box = Sheet(symbol, PaintFlag::Frames).InkBounds();
    EXPECT_NEAR(box.left, pixels.left, 2);
    EXPECT_NEAR(box.bottom, pixels.bottom, 2);
  }
  CTextSymbol blank(PlainFrame(""));
  EXPECT_EQ(Sheet(blank, PaintFlag::Frames).InkCount(), 0);
}

TEST(TextSymbol, TwoThreadsEditAndDrawCopiesThatShareHolders) {
  const CTextSymbol source(EngineFrame("shared holders"));
  const auto expected = RefCast<CTextSymbol>(source.Copy());
  expected->ReplaceText("threads");
  const Sheet picture(*expected);
  // Each thread edits only its own copies, while `source` and `picture` are just read. What the
  // threads have in common is the holders behind the copies, so an edit that leaked through them
  // would change a picture.
  const auto job = [&] {
    for (int i = 0; i < 10; ++i) {
      const auto copy = RefCast<CTextSymbol>(source.Copy());
      copy->ReplaceText("threads");
      EXPECT_EQ(Sheet(*copy).Differences(picture), 0);
    }
  };
  RunOnThreads({job, job});
}

}  // namespace
}  // namespace tvn::test
