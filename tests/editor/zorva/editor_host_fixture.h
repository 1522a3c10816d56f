#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/native/noop_ffi.h"
#include "editor/zorva/editor_component.h"
#include "tests/editor/support/fake_interval_timers.h"

namespace zanfo::editor::zorva::testing {

// The editor module set up afresh around a call recorder and timers on the test's own clock;
// editors made here draw through the recorder.
class EditorHost : public ::testing::Test {
 public:
  // The options the application opens a JSON document with: lines of 19.5 px.
  static EditorOptions jsonDocumentOptions(std::string content);

 protected:
  EditorHost();
  ~EditorHost() override;

  // An editor of 800 × 600 with the options, drawing through the recorder.
  std::unique_ptr<Editor> make(EditorOptions options = {}, double width = 800, double height = 600);
  // One poll tick, as the interval or a wake-up runs it; the test's clock stays where it is.
  void tick() { onPollTimer(); }
  // The calls the step makes, in describeCall's form.
  template <typename Step>
  std::vector<std::string> callsOf(Step step) {
    ffi->reset();
    step();
    return ffi->log();
  }
  // The calls of one method, in describeCall's form.
  std::vector<std::string> logOf(std::string_view method) const;

  std::shared_ptr<native::NoOpFFI> ffi = std::make_shared<native::NoOpFFI>();
  std::shared_ptr<editor::testing::FakeIntervalTimers> timers =
      std::make_shared<editor::testing::FakeIntervalTimers>();
};

}  // namespace zanfo::editor::zorva::testing
