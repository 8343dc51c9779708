#pragma once

#include <memory>
#include <vector>

#include "archive/doc_component.h"
#include "model/pages/link_breaker.h"
#include "model/pages/page.h"

namespace tvn {

// A page list's property that tells what its pages are.
inline constexpr uint16_t kPageListRoleProperty = 113;
inline constexpr uint16_t kOrdinaryPages = 1;
inline constexpr uint16_t kMasterPages = 3;

// The component that holds a drawing's contents. When it ends, it cuts the links between its
// symbols.
class CPageList : public CDocComponent {
 public:
  CPageList() : CDocComponent(kPageListComponentId) {}
  CPageList(const CPageList& other);
  ~CPageList() override;

  // Null when there is no such page.
  CPage* GetPage(int32_t index) const {
    return index >= 0 && index < std::ssize(pages) ? pages[index].get() : nullptr;
  }
  CPage& AddPage() { return *pages.emplace_back(std::make_unique<CPage>()); }

  std::unique_ptr<CDocComponent> Clone() const override {
    return std::make_unique<CPageList>(*this);
  }
  bool ReadRiff(CRiffArchive& in, uint32_t tag) override;
  bool WriteRiff(CRiffArchive& out) const override;
  bool ReadStream(CDocArchive& in, uint32_t tag) override;
  bool WriteStream(CDocArchive&) const override { return false; }

  std::vector<std::unique_ptr<CPage>> pages;  // None is null.
  int16_t current_page = -1;                  // As stored, so it may name no page.

 private:
  bool ReadListGroup(CDocArchive& in);
  bool ReadStreamPages(CDocArchive& in);

  // Shared with copies of the list, as the symbols are.
  std::shared_ptr<LinkBreaker> links_ = std::make_shared<LinkBreaker>();
};

// The factory of both stored forms.
inline std::unique_ptr<CDocComponent> CreatePageList(CDocArchive&, uint32_t) {
  return std::make_unique<CPageList>();
}

}  // namespace tvn
