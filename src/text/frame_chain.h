#pragma once

#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "base/ref_object.h"

namespace tvn {

class CDocArchive;
class CTextEngineDoc;
class CTextFrame;
struct TextBlockHostRecord;

inline constexpr uint32_t kFrameChainTag = 0xc0000082;

// The frames through which one text flows, in that order. They hold the chain and share one engine
// document; a frame takes itself off the list when it dies.
class CTextFrameChain : public CRefObject {
 public:
  CRefPtr<CRefObject> Clone() const override;

  size_t GetCount() const { return frames_.size(); }
  auto begin() const { return frames_.begin(); }
  auto end() const { return frames_.end(); }
  // Null for an empty chain, which only an archive can still hold.
  CTextFrame* GetFirstFrame() const { return frames_.empty() ? nullptr : frames_.front(); }
  CTextFrame* FindFrame(const CTextFrame* frame) const;
  // The first frame, and the last record, whose rectangle holds the point. Both are null in a chain
  // of one.
  CTextFrame* FindFrameAt(CPoint point) const;
  TextBlockHostRecord* FindBlockRecordAt(CPoint point) const;

  // Also makes it the chain of the frame, which has none yet.
  void AddFrame(CTextFrame& frame);
  // The same frames in another order.
  void Reorder(std::vector<CTextFrame*> frames);
  // The frame leaves with the text that it shows, in a document of its own.
  bool RemoveFrame(CTextFrame& frame);
  // The frame leaves its text to the others, and is left without a block or a document. The
  // last frame keeps everything.
  bool UnlinkFrame(CTextFrame& frame);

  // The whole group. `index` is negative when the chain has been written before.
  bool WriteRiff(CDocArchive& out, int32_t& index) const;
  // After kFrameChainTag, for an index that is not negative. The stored number of frames goes to
  // the document.
  bool ReadRiff(CTextEngineDoc& doc, CDocArchive& in);
  bool ReadOldCount(CTextEngineDoc& doc, CDocArchive& in, int32_t index);

 private:
  bool Leave(CTextFrame& frame, bool with_text);

  std::vector<CTextFrame*> frames_;
};

}  // namespace tvn
