/*
 * Registers the two text symbol classes with factories that make empty objects, drops the cached
 * font metrics at shutdown, and hands out one process-wide switch by reference, off at first.
 */
#include "text/startup.h"

#include "model/symbol_factory.h"
#include "text/font_metrics_cache.h"
#include "text/text_symbol.h"

namespace tvn {
namespace {

bool double_byte_input = false;

template <class Symbol>
CRefPtr<CSymbol> MakeEmpty() {
  return MakeRef<Symbol>();
}

}  // namespace

void TextEngineStartup() {
  RegisterSymbolClass({kTextSymbolTag, kTextSymbolStreamCode, MakeEmpty<CTextSymbol>});
  RegisterSymbolClass({kTextSymbol2Tag, kTextSymbol2StreamCode, MakeEmpty<CTextSymbol2>});
}

void TextEngineShutdown() { ClearFontMetricsCache(); }

bool& DoubleByteInputSwitch() { return double_byte_input; }

}  // namespace tvn
