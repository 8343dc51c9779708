#pragma once

#include <vector>

#include "archive/riff_archive.h"
#include "model/measures.h"
#include "model/paint_flags.h"

namespace tvn {

class CRenderContext;

// The body of an embedded symbol. By itself it keeps the bytes of a component that is not present,
// and draws nothing; a component that is present derives from it.
class CDataBlock : public CRefObject {
 public:
  CDataBlock(uint32_t component, uint32_t class_id) : component_(component), class_id_(class_id) {}

  uint32_t component() const { return component_; }
  uint32_t class_id() const { return class_id_; }
  std::span<const uint8_t> bytes() const { return bytes_; }
  // Where ReadRiff finds the bytes: a whole chunk's data as it is stored, block headers included.
  void SetChunk(ChunkInfo chunk) { chunk_ = chunk; }

  // Null for a class that cannot be copied.
  virtual CRefPtr<CDataBlock> Copy() const { return MakeRef<CDataBlock>(*this); }
  CRefPtr<CRefObject> Clone() const final { return Copy(); }

  // Whether its chunk holds tagged fields, which can be kept by a reader that lacks the class.
  virtual bool IsTagged() const { return false; }
  virtual Capabilities GetCapabilities() const { return kPlainCapabilities; }
  virtual int32_t GetPrimitiveCount() const { return 0; }
  // In page coordinates.
  virtual CRect GetBounds(CRenderContext&, BoundsMode, PaintFlags) const { return kEmptyRect; }
  virtual bool Draw(CRenderContext&, PaintFlags) const { return true; }

  // The block has a chunk to itself, which begins with the class id and, in a derived class, an
  // object id. The reader comes after the class id; the writer writes it.
  virtual bool ReadRiff(CDocArchive& in);
  virtual bool WriteRiff(CDocArchive& out) const;
  // After the object id.
  virtual bool ReadStream(CDocArchive& in);
  bool WriteStream(CDocArchive&) const { return false; }

 private:
  // The library reads only the named bits; the others are reported as they are.
  static constexpr Capabilities kPlainCapabilities = Capability::NotTurned |
                                                     Capability::NoLineColor | Capability::NoFill |
                                                     Capabilities::FromBits(0x11a1b);

  uint32_t component_;
  uint32_t class_id_;
  ChunkInfo chunk_;
  std::vector<uint8_t> bytes_;
};

// A component's service that makes its block, or answers null.
using DataBlockFactory = CRefPtr<CDataBlock>(CDocArchive& in);

// These two only construct, and the block then reads itself.
constexpr ServiceId<DataBlockFactory> RiffDataBlockFactory(uint32_t component) {
  return {MakeServiceNumber(component, 1)};
}
constexpr ServiceId<DataBlockFactory> StreamDataBlockFactory(uint32_t component) {
  return {MakeServiceNumber(component, 12)};
}
// This one returns a block that it has read.
constexpr ServiceId<DataBlockFactory> RiffDataBlockReader(uint32_t component) {
  return {MakeServiceNumber(component, 2)};
}

}  // namespace tvn
