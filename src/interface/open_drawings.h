// The drawings that the host has open, each with its view.
#pragma once

#include <memory>
#include <unordered_map>

#include "base/critical_section.h"
#include "docfile/drawing_doc.h"
#include "render/render_context.h"

namespace tvn {

// A context on the display, in drawing units; null when there is no display.
std::unique_ptr<CRenderContext> CreateDisplayContext();

// What drawing calls remember of their mapping.
struct ViewPlacement {
  int32_t scale_percent = 100;
  CPoint offset;  // In drawing units.
};

struct DrawingViewRecord {
  ViewPlacement placement;
  // Holds the last page mapping, and converts between drawing units and the host's. Never null.
  std::unique_ptr<CRenderContext> context;
};

// Safe on any thread.
class DrawingMap {
 public:
  // Null when no view can be made for the document.
  CDrawingDoc* Add(std::unique_ptr<CDrawingDoc> document);
  // These take any address. Null or false unless it is that of an open drawing.
  DrawingViewRecord* FindView(const CDrawingDoc* document);
  bool Free(const CDrawingDoc* document);
  // False when none was open.
  bool FreeAll();

 private:
  struct Entry {
    std::unique_ptr<CDrawingDoc> document;
    DrawingViewRecord view;
  };
  using Entries = std::unordered_map<const CDrawingDoc*, Entry>;

  CriticalSection lock_;
  Entries entries_;
};

}  // namespace tvn
