// Inheritance of attributes from page to layer to symbol: each makes its own current in the render
// context, as far as the mask from above and its attribute word allow.
#pragma once

#include <memory>
#include <optional>

#include "model/style_owner.h"
#include "render/context_guards.h"

namespace tvn {

// Puts back what an installation replaced when it ends. The attributes must outlive it.
class [[nodiscard]] AttrSaveBlock : Pinned {
 public:
  AttrSaveBlock(CRenderContext& context, PaintFlags mask, AttributeWord word,
                const AttributeRefs& attributes);

  // The flags for the owner's contents.
  PaintFlags mask() const { return mask_; }

 private:
  void InstallPen(CRenderContext& context, const CPenAttr* pen, PaintFlags inherited);
  void InstallFill(CRenderContext& context, const CFillAttr& fill, PaintFlags inherited);

  PaintFlags mask_;
  std::unique_ptr<CPenAttr> temporary_pen_;
  std::unique_ptr<CFillAttr> temporary_fill_;
  std::optional<ScopedPen> pen_;
  std::optional<ScopedLineEnds> line_ends_;
  std::optional<ScopedFill> fill_;
  std::optional<ScopedShadow> shadow_;
  std::optional<ScopedCharFormat> char_format_;
};

inline AttrSaveBlock InstallSymbolAttributes(CRenderContext& context, PaintFlags mask,
                                             AttributeWord word, const AttributeRefs& attributes) {
  return {context, mask, word, attributes};
}

inline AttrSaveBlock PushSymbolAttributes(const CStyleOwner& owner, CRenderContext& context,
                                          PaintFlags mask) {
  return InstallSymbolAttributes(context, mask, owner.attribute_word(), owner.GetAttributes());
}

}  // namespace tvn
