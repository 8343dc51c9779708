#include "import/legacy/legacy_import.h"

#include <memory>

#include "docfile/drawing_doc.h"
#include "import/legacy/file_parser.h"
#include "model/clipboard.h"

namespace tvn {
namespace {

// Null on failure, when the document's properties may have changed all the same.
std::unique_ptr<CPageList> ImportPages(CDrawingDoc& document, const std::string& path,
                                       HGLOBAL memory) {
  auto pages = std::make_unique<CPageList>();
  CLegacyFileParser parser;
  if (!parser.Open(path, memory)) return nullptr;
  parser.SetImportTarget(document, *pages);
  // However the stream ends, what came before is kept.
  parser.ParseRecords();
  const bool ok = parser.Close() && parser.ok();
  // Also after a failure, since it is the page list that cuts the links of dimension labels.
  parser.target()->FinishLegacyPages();
  pages->properties().SetNumber(kPageListRoleProperty, kOrdinaryPages);
  return ok ? std::move(pages) : nullptr;
}

std::unique_ptr<CPageList> ImportLegacyBlock(HGLOBAL block) {
  CDrawingDoc scratch;
  return ImportPages(scratch, {}, block);
}

}  // namespace

bool ImportLegacyDrawing(CDrawingDoc& document, const std::string& path, HGLOBAL memory) {
  ScopeExit undo(
      [&, saved = document.properties()]() mutable { document.properties() = std::move(saved); });
  std::unique_ptr<CPageList> pages = ImportPages(document, path, memory);
  if (!pages) return false;
  document.AppendComponent(std::move(pages));
  undo.Dismiss();
  return true;
}

void RegisterLegacyImportServices() {
  SetService(ForeignFileImportHook, ImportLegacyDrawing);
  SetService(LegacyBlockImportHook, ImportLegacyBlock);
}

}  // namespace tvn
