// What either form of file holds of a text body. All of it is read before any of it comes to life,
// so that a damaged body leaves nothing half joined to an engine or a chain.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/text_frame.h"

namespace tvn {

// Those of a frame, or of one run.
struct StoredFormats {
  AttributeSet attributes;
  OwnedAttribute<CFillAttr> second_fill;
  std::optional<CParagraphFormat> paragraph_format;
  std::optional<TextAttrRecord> text_attr;
};

struct StoredHolder : StoredFormats {
  uint32_t key = 0;
  BulletSymbol bullet;  // As the archive gave it, so perhaps shared.
};

// The layout is not here: it is read straight into the frame's state.
struct StoredBody : StoredFormats {
  std::optional<std::string> plain_text;

  std::unique_ptr<CTextBlockHost> block_host;
  std::vector<StoredHolder> holders;
  std::optional<std::vector<uint8_t>> engine_stream;
  CRefPtr<CTextFrameChain> chain;
  bool starts_chain = false;
};

// Makes a new frame of the body. After a failure the frame is good only for releasing.
bool BuildFrame(CTextFrame& frame, StoredBody body, CDocArchive& in);

}  // namespace tvn
