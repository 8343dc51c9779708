#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/engine.h"
#include "render/engine_settings.h"
#include "render/render_context.h"

namespace tvn::test {

// Runs the rendering engine, with a default render context, for a whole test program.
class EngineEnvironment : public testing::Environment {
 public:
  using Step = void (*)();

  // `starts` are the start-up steps of the folders above the engine; `stop` undoes them.
  EngineEnvironment(std::vector<Step> starts, Step stop)
      : starts_(std::move(starts)), stop_(stop) {}

  void SetUp() override {
    // Work that escapes the meter, or that its prices miss, fails the program loudly.
    GetEngineSettings().fail_on_overspend = true;
    GetEngineSettings().fail_on_slow_call = true;
    StartRenderEngine();
    display_ = CRenderContext::CreateDC("display");
    display_->SetUnitsPerInch(kDrawingUnitsPerInch);
    SetDefaultRenderContext(display_.get());
    for (const Step start : starts_) start();
  }
  void TearDown() override {
    if (stop_) stop_();
    SetDefaultRenderContext(nullptr);
    display_.reset();
    StopRenderEngine();
  }

 private:
  std::vector<Step> starts_;
  Step stop_;
  std::unique_ptr<CRenderContext> display_;
};

inline testing::Environment* AddEngineEnvironment(std::vector<EngineEnvironment::Step> starts = {},
                                                  EngineEnvironment::Step stop = nullptr) {
  return testing::AddGlobalTestEnvironment(
      std::make_unique<EngineEnvironment>(std::move(starts), stop).release());
}

}  // namespace tvn::test
