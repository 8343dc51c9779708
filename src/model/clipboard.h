// A clipboard block is movable global memory with a small RIFF form that holds a list of symbols.
#pragma once

#include <memory>

#include "archive/block_codec.h"
#include "base/handles.h"
#include "model/pages/page_list.h"
#include "model/symbol_list.h"

namespace tvn {

enum class ClipboardFlag : uint32_t {
  LimitSize = 0x1,       // Refuse a block of 64 KB or more, unless the settings allow it.
  ReportTooLarge = 0x2,  // The refusal reaches the StatusReportHook.
};
TVN_FLAG_ENUM(ClipboardFlag)

// Imports a block of the older drawing format; null when that fails. Start-up registers it.
inline constexpr ServiceId<std::unique_ptr<CPageList>(HGLOBAL)> LegacyBlockImportHook{0xf0004};

// Null on failure.
UniqueGlobal CopySymbolToGlobal(const CSymbolList& symbols,
                                BlockMethod method = BlockMethod::Stored,
                                Flags<ClipboardFlag> flags = {});

// Appends the symbols of a clipboard block, or of a block of the older drawing format. On failure
// the list is as it was.
bool ReadSymbolsFromGlobal(CSymbolList& symbols, HGLOBAL block);

}  // namespace tvn
