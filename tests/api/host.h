// What the tests of the public interface do as a host would.
#pragma once

#include <gtest/gtest.h>

#include "support/canvas.h"
#include "support/scene/drawing_file.h"
#include "tvnkelp.h"

namespace tvn::test {

using namespace scene;

// The drawing units of so many pixels at the display's 96 an inch.
constexpr int32_t Px(int pixels) { return pixels * kDrawingUnitsPerInch / 96; }
constexpr CRect PxBox(int left, int top, int right, int bottom) {
  return {Px(left), Px(top), Px(right), Px(bottom)};
}
// Of one colour throughout.
inline Symbol Patch(const CRect& box, COLORREF color) {
  return Box(box).Filled(color).Stroked(color);
}

inline RECT Whole(const Canvas& canvas) { return {0, 0, canvas.width(), canvas.height()}; }
inline CRect AsRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

inline testing::AssertionResult IsNear(const CRect& a, const CRect& b, int slack = 1) {
  const auto near_by = [&](int64_t u, int64_t v) { return std::abs(u - v) <= slack; };
  if (near_by(a.left, b.left) && near_by(a.top, b.top) && near_by(a.right, b.right) &&
      near_by(a.bottom, b.bottom)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << a.left << ' ' << a.top << ' ' << a.right << ' ' << a.bottom;
}

// A scene, stored and loaded. It stands for its handle.
class OpenDrawing : Pinned {
 public:
  explicit OpenDrawing(const Drawing& drawing, FileForm form = FileForm::Riff)
      : file_(DrawingFile(drawing, form)), handle_(LoadDrawing(file_.path())) {
    EXPECT_TRUE(handle_);
  }
  ~OpenDrawing() { FreeDrawing(handle_); }

  operator TvnDrawing*() const { return handle_; }
  TvnSymbol* Find(const char* name) const { return SymbolFromName(handle_, name); }

  std::string NameOf(TvnSymbol* symbol) const {
    char name[32] = "?";
    GetSymbolName(handle_, symbol, name, sizeof name);
    return name;
  }

  // The names of the symbols that a walk offers, joined.
  std::string Names(DWORD walk_flags) const {
    std::vector<TvnSymbol*> symbols;
    EnumSymbols(handle_, Collect, &symbols, walk_flags);
    std::string names;
    for (TvnSymbol* symbol : symbols) names += NameOf(symbol);
    return names;
  }

  CRect RectOf(TvnSymbol* symbol) const {
    RECT rect;
    EXPECT_TRUE(GetSymbolRect(handle_, symbol, &rect));
    return AsRect(rect);
  }

  // Onto the whole canvas, which is cleared first.
  bool Draw(Canvas& canvas, DWORD mode = TVN_MAP_ACTUAL_SIZE,
            DWORD flags = TVN_DRAW_ATTRIBUTES | TVN_DRAW_MASTER_PAGE, int percent = 100) const {
    canvas.Clear();
    const RECT whole = Whole(canvas);
    return DrawPage(handle_, canvas.dc(), &whole, nullptr, 0, flags, mode, percent);
  }

  // A predicate whose context is a vector of symbols.
  static int CALLBACK Collect(TvnSymbol* symbol, void* symbols) {
    static_cast<std::vector<TvnSymbol*>*>(symbols)->push_back(symbol);
    return 0;
  }

 private:
  TempFile file_;
  TvnDrawing* handle_;
};

}  // namespace tvn::test
