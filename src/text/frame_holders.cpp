// The format holders of a frame: making them, giving runs new ones, and dropping unused ones.
#include <unordered_map>

#include "text/text_frame.h"

namespace tvn {
namespace {

// The holders of every text in the document, and of the lines composed from them.
HolderList::HolderSet HoldersInUse(const TextEngineContext& context) {
  // Collects in two passes per block, because a composed line carries a style of its own that the
  // text's list of styles need not contain.
  HolderList::HolderSet used;
  for (const TeTextBlock* block : context.blocks) {
    for (const TeLine* line = block->first_line; line; line = line->next)
      used.insert(HolderOf(line->style));
    std::vector<TeStyle> styles;
    // A block with a predecessor goes on with the same text, so the styles are listed once, at the
    // first block of a chain. The lines above differ from block to block and are read for each.
    if (!block->previous) TeListTextStyleValues(context, block->text, styles);
    for (const TeStyle style : styles) used.insert(HolderOf(style));
  }
  return used;
}

bool HasHangingBullet(const CRefPtr<CTextFormatHolder>& holder) {
  return holder->flags.Has(HolderFlag::HangingBullet);
}

}  // namespace

// The reference stays good after the local one goes because the list keeps the holder; it ends
// when PruneHolders drops a holder that nothing uses.
CTextFormatHolder& CTextFrameState::NewHolder(const TextFormatRefs& refs) {
  const auto holder = MakeRef<CTextFormatHolder>(refs, block_host.get());
  holders.AddHolder(holder);
  return *holder;
}

CTextFormatHolder& CTextFrameState::CopyHolder(const CTextFormatHolder& source) {
  const auto holder = MakeRef<CTextFormatHolder>(source);
  holders.AddHolder(holder);
  return *holder;
}

bool CTextFrameState::HasBullets() const { return std::ranges::any_of(holders, HasHangingBullet); }

std::optional<CSize> CTextFrameState::GetBulletExtent() const {
  std::optional<CSize> largest;
  for (const auto& holder : holders) {
    const CParagraphFormat& format = holder->paragraph_format;
    if (!HasHangingBullet(holder) || !format.bullet_symbol) continue;
    const CRect bounds = format.bullet_symbol->GetBounds();
    const CSize so_far = largest.value_or(CSize{});
    // Width and height grow independently, so the result may combine two bullets. Symbols of 30 by
    // 10 and 20 by 25 with offsets of 5 and 0 give 25 by 25. The width never falls below 0, and no
    // symbol at all gives no value.
    largest = CSize{std::max(so_far.cx, SaturatingSub(bounds.Width(), format.bullet_offset)),
                    std::max(so_far.cy, bounds.Height())};
  }
  return largest;
}

void CTextFrameState::PruneHolders() {
  const ScopedObjectLock lock;
  if (!IsEngineMode() || !FirstParagraph()) return;
  TextEngineContext& context = doc()->context;
  HolderList::HolderSet used = HoldersInUse(context);
  // Runs still waiting to enter the engine are unknown to the context, so without this their
  // holders would be dropped.
  for (const TeTextRun& run : pending_text.runs) used.insert(HolderOf(run.style));

  // Default styles may name holders that no run has.
  TeStyle last_used = TeFirstStyleOf(*FirstParagraph());
  for (const auto& holder : holders) {
    if (used.contains(holder.GetPtr())) last_used = ToStyle(holder.GetPtr());
  }
  // This has to come before KeepOnly, so that no style in the engine still names a holder that is
  // about to leave the list.
  TeExchangeStyles(
      context, [&](TeStyle style) { return used.contains(HolderOf(style)) ? style : last_used; });
  block()->default_style = last_used;
  holders.KeepOnly(used);
}

// An editor has holders in hand that no run uses yet, and prunes when it closes.
void CTextFrameState::PruneUnlessEditing() {
  if (!doc()->IsBeingEdited()) PruneHolders();
}

// Gives the chosen runs edited copies and leaves the old holders as they were, so runs that the
// filter rejects keep their look.
TeStatus CTextFrameState::RestyleRuns(std::span<TeStyleRunEntry> runs, const HolderEdit& edit,
                                      const HolderFilter& wanted) {
  const MeasuringPortGuard guard(doc());
  std::unordered_map<TeStyle, TeStyle> copies;
  for (TeStyleRunEntry& run : runs) {
    const CTextFormatHolder* old = HolderOf(run.style);
    if (!old || (wanted && !wanted(*old))) continue;
    // One copy serves all runs of the same old style. Runs styled A, B, A make two copies, and the
    // first and third run share one.
    TeStyle& copy = copies[run.style];
    if (copy == TeStyle::None) {
      copy = ToStyle(&CopyHolder(*old));
      edit(*HolderOf(copy), *old);
    }
    run.style = copy;
  }
  if (!copies.empty()) return TeApplySelectionStyleRuns(doc()->context, runs);
  TeBeginReport(doc()->context);
  return TE_OK;
}

TeStatus CTextFrameState::RestyleText(const HolderEdit& edit, const HolderFilter& wanted) {
  const ScopedObjectLock lock;
  TeParagraph* first = FirstParagraph();
  if (!first) return TE_OK;
  std::vector<TeStyleRunEntry> runs;
  TeGetTextStyleRuns(doc()->context, first, runs);
  // Text that is set later takes this style.
  if (runs.empty()) runs.push_back({.chain = first, .style = TeFirstStyleOf(*first)});
  const size_t count = holders.size();
  const TeStatus status = RestyleRuns(runs, edit, wanted);
  // The list has grown only if a copy was made. The test ignores the status, so copies that the
  // engine did not take up are pruned too.
  if (holders.size() != count) PruneUnlessEditing();
  return status;
}

void CTextFrameState::Repaint(std::span<const TeStyle> styles,
                              const std::function<void(CTextFormatHolder&)>& edit) {
  std::unordered_map<TeStyle, TeStyle> copies;
  for (const TeStyle style : styles) {
    CTextFormatHolder* holder = HolderOf(style);
    // A holder with a single reference is edited in place. With more, the edit goes to a copy and
    // the styles are exchanged below. Each style passed in must name a holder.
    if (holder->RefCount() > 1) {
      holder = &CopyHolder(*holder);
      copies[style] = ToStyle(holder);
    }
    edit(*holder);
  }
  if (copies.empty()) return;
  const auto exchange = [&](TeStyle style) {
    const auto found = copies.find(style);
    return found != copies.end() ? found->second : style;
  };
  TeExchangeStyles(doc()->context, exchange);
  // The exchange in the engine does not reach pending runs, so the same mapping is applied to them
  // before anything is pruned.
  for (TeTextRun& run : pending_text.runs) run.style = exchange(run.style);
  PruneUnlessEditing();
}

}  // namespace tvn
