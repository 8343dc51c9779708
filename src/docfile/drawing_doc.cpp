/*
 * Loads a drawing from a compound or a RIFF file, and finds or creates its page lists.
 * LoadDocumentFile tries the compound form first and goes on to RIFF only on NotCompound, so a
 * compound file that fails is not read a second way. After a successful compound load storage_
 * stays open.
 */
#include "docfile/drawing_doc.h"

#include "archive/stream_archive.h"
#include "docfile/component_readers.h"
#include "model/pages/page_list.h"
#include "render/engine_defaults.h"

namespace tvn {
namespace {

std::unique_ptr<CPageList> MakeOnePageList(uint16_t role) {
  auto list = std::make_unique<CPageList>();
  CPage& page = list->AddPage();
  page.AddLayer();
  page.SetFill(&EngineInvisibleFill());
  page.current_layer = 0;
  list->current_page = 0;
  list->properties().SetNumber(kPageListRoleProperty, role);
  return list;
}

}  // namespace

CPageList* CDrawingDoc::FindPageList() const {
  for (const auto& component : components_) {
    if (auto* list = dynamic_cast<CPageList*>(component.get())) return list;
  }
  return nullptr;
}

CPage* CDrawingDoc::GetMasterPage() const {
  for (const auto& component : components_) {
    const auto* list = dynamic_cast<const CPageList*>(component.get());
    // A list without the role property compares unequal and is passed over. The first master list
    // decides: if its first page is hidden, later lists are not searched.
    if (!list || list->properties().GetNumber(kPageListRoleProperty) != kMasterPages) continue;
    CPage* page = list->GetPage(0);
    return page && page->IsVisible() ? page : nullptr;
  }
  return nullptr;
}

void CDrawingDoc::CreateEmptyDrawing() {
  // The ordinary list comes first, so in a document that had no components FindPageList gives this
  // one.
  AppendComponent(MakeOnePageList(kOrdinaryPages));
  AppendComponent(MakeOnePageList(kMasterPages));
}

bool CDrawingDoc::LoadDocumentFile(std::span<ComponentLoadRequest> table) {
  const CompoundResult result = LoadCompoundDocument(table);
  return result == CompoundResult::NotCompound ? LoadRiffDocument(table)
                                               : result == CompoundResult::Succeeded;
}

CompoundResult CDrawingDoc::LoadCompoundDocument(std::span<ComponentLoadRequest> table,
                                                 const std::string& path) {
  CStreamArchive in;
  // An open storage is used as it stands, without a look at `path`; LoadFromRootStorage relies on
  // this. After NotCompound the storage is closed, so OpenDrawingStream gives null to the archive
  // below.
  if (!storage_.IsOpen() && storage_.Open(path.empty() ? path_ : path) == CompoundResult::Failed)
    return CompoundResult::Failed;
  if (!in.Open(storage_.OpenDrawingStream())) {
    storage_.Close();
    in.ReportStatus(LoadStatus::NotCompound);
    return CompoundResult::NotCompound;
  }
  return ReadStreamDocument(in, table, *this) ? CompoundResult::Succeeded : CompoundResult::Failed;
}

bool CDrawingDoc::LoadRiffDocument(std::span<ComponentLoadRequest> table, const std::string& path) {
  CRiffArchive in;
  if (in.Open(path.empty() ? path_ : path)) return ReadRiffDocument(in, table, *this);
  const auto import_file = GetService(ForeignFileImportHook);
  // The hook has no parameter for a table, so a selective load ends here.
  if (!table.empty() || !import_file) return false;
  in.ReportStatus(LoadStatus::NotRiff);
  return import_file(*this, path_, nullptr);
}

CompoundResult CDrawingDoc::LoadFromRootStorage(UniqueStorage root) {
  if (!root) return CompoundResult::Failed;
  storage_.Attach(std::move(root));
  return LoadCompoundDocument();
}

bool CDrawingDoc::SaveCompoundDocument() const {
  return CStreamArchive(GetDocumentVersion()).Create();
}

}  // namespace tvn
