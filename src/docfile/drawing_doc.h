// A drawing as a file holds it: properties and a list of components, among them the page lists.
#pragma once

#include <list>
#include <memory>
#include <span>
#include <string>

#include "archive/doc_component.h"
#include "docfile/component_selection.h"
#include "docfile/document_storage.h"

namespace tvn {

class CPage;
class CPageList;

// The document's property that holds the file's format version.
inline constexpr uint16_t kDocumentVersionProperty = 133;

class CDrawingDoc : Pinned {
 public:
  using ComponentList = std::list<std::unique_ptr<CDocComponent>>;

  const std::string& path() const { return path_; }
  void SetFilePath(std::string path) { path_ = std::move(path); }

  CPropertySet& properties() { return properties_; }
  const CPropertySet& properties() const { return properties_; }
  uint16_t GetDocumentVersion() const {
    return properties_.GetNumber(kDocumentVersionProperty).value_or(kCurrentFormatVersion);
  }

  // ---- Components, in the file's order; none is null.

  ComponentList& components() { return components_; }
  const ComponentList& components() const { return components_; }
  void AppendComponent(std::unique_ptr<CDocComponent> component) {
    components_.push_back(std::move(component));
  }

  // The first page list, whatever its role; null without one.
  CPageList* FindPageList() const;
  // The first page of the first list of master pages; null when there is none or it is hidden.
  CPage* GetMasterPage() const;
  // Adds an ordinary and a master page list, each with one page of one layer.
  void CreateEmptyDrawing();

  // ---- Loading. A failed load leaves the components that were read so far.

  // The file at path(), in whichever form it has. Without a table, a file in neither stored form
  // goes to the ForeignFileImportHook.
  bool LoadDocumentFile(std::span<ComponentLoadRequest> table = {});
  // An empty `path` stands for the document's.
  CompoundResult LoadCompoundDocument(std::span<ComponentLoadRequest> table = {},
                                      const std::string& path = {});
  bool LoadRiffDocument(std::span<ComponentLoadRequest> table = {}, const std::string& path = {});
  // A drawing that is embedded in a container's storage.
  CompoundResult LoadFromRootStorage(UniqueStorage root);

  // The compound form is never written: this reports SaveFailed and touches no file.
  bool SaveCompoundDocument() const;

  const DocumentStorage& storage() const { return storage_; }

 private:
  std::string path_;
  CPropertySet properties_;
  ComponentList components_;
  DocumentStorage storage_;
};

// Adds the contents of a file of another format to the document. With an empty path they are read
// from `memory`.
inline constexpr ServiceId<bool(CDrawingDoc& document, const std::string& path, HGLOBAL memory)>
    ForeignFileImportHook{0xf0003};

}  // namespace tvn
