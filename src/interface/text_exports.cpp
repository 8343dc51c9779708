// The text of text symbols.
#include "base/object_lock.h"
#include "interface/export_call.h"
#include "text/text_symbol.h"

using namespace tvn;

namespace {

// No value means no symbol or no text frame, which is different from an empty text. The text is
// copied under the lock, so the result can be used after the lock is released.
std::optional<std::string> TextOf(TvnSymbol* symbol) {
  const ScopedObjectLock lock;
  const CTextFrame* frame = symbol ? GetTextFrame(*SymbolOf(symbol)) : nullptr;
  return frame ? std::optional(frame->state.GetText()) : std::nullopt;
}

}  // namespace

BOOL WINAPI GetSymbolText(TvnDrawing*, TvnSymbol* symbol, LPSTR buffer, int size) {
  // Done before anything can fail, so the buffer does not keep its old contents when there is no
  // text to copy.
  CopyToHost("", buffer, size);
  return Export([&] { return CopyToHost(TextOf(symbol), buffer, size); });
}

int WINAPI GetSymbolTextLength(TvnDrawing*, TvnSymbol* symbol) {
  return Export([&] { return LengthForHost(TextOf(symbol)); }, kNoNumber);
}

BOOL WINAPI SetSymbolText(TvnDrawing*, TvnSymbol* symbol, LPCSTR text) {
  return Export([&] {
    const ScopedObjectLock lock;
    // The cast gives null for other kinds of symbol, which are refused. An empty text is accepted;
    // only a null pointer is not.
    auto* target = dynamic_cast<CTextSymbol*>(SymbolOf(symbol));
    return target && text && target->ReplaceText(text);
  });
}
