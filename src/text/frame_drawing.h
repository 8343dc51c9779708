// Draws the text of an engine frame.
#pragma once

#include "base/scope_guard.h"
#include "text/engine_doc.h"

namespace tvn {

// Binds a frame and a render context to the frame's document, which is made if there is none.
class [[nodiscard]] CTextFrameBinding : Pinned {
 public:
  CTextFrameBinding(CTextFrame& frame, CRenderContext& context);
  // Leaves the document, if the frame still has one, without a render context.
  ~CTextFrameBinding();

  CTextFrame& frame() const { return frame_; }
  CRenderContext& context() const { return context_; }

 private:
  CTextFrame& frame_;
  CRenderContext& context_;
};

// The background and the text of the bound frame or of `frame`, another of its chain, with the
// document's draw flags. A clip leaves out the background and the lines that miss it; it comes back
// as x, y, width and height within the frame. With `transformed` the owner's transform is in force
// already. False when there is no text to reach, or its output failed.
bool DrawFrameText(const CTextFrameBinding& binding, CTextFrame* frame, CRect* clip,
                   bool transformed);

// The frame of the document's chain that has the block, else the chain's last; without a chain, the
// document's own.
CTextFrame& FrameShowingBlock(const CTextEngineDoc& doc, const TeTextBlock* block);

// Puts the transform of the symbol that shows a block on the document's render context, unless it
// is in force already.
class [[nodiscard]] ScopedFrameTransform : Pinned {
 public:
  ScopedFrameTransform(const CTextEngineDoc& doc, const TeTextBlock* block);
  ~ScopedFrameTransform();

  // The identity when nothing was pushed.
  const CTransform& transform() const { return *transform_; }

 private:
  CRenderContext* context_ = nullptr;  // Null when nothing was pushed.
  const CTransform* transform_ = &EngineIdentityTransform();
};

// Adds to the frame's drawn bounds, or replaces them when they are not valid.
void UnionDrawnBounds(const CRect& rect, CTextFrame& frame);

}  // namespace tvn
