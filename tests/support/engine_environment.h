#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "render/engine.h"
#include "render/render_context.h"

namespace tvn::test {

// Runs the rendering engine, with a default render context, for a whole test program.
class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    StartRenderEngine();
    display_ = CRenderContext::CreateDC("display");
    display_->SetUnitsPerInch(kDrawingUnitsPerInch);
    SetDefaultRenderContext(display_.get());
  }
  void TearDown() override {
    SetDefaultRenderContext(nullptr);
    display_.reset();
    StopRenderEngine();
  }

 private:
  std::unique_ptr<CRenderContext> display_;
};

inline testing::Environment* AddEngineEnvironment() {
  return testing::AddGlobalTestEnvironment(std::make_unique<EngineEnvironment>().release());
}

}  // namespace tvn::test
