#include "runtime/run_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zanfo::runtime {
namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunLoop();
    setClock([this] { return now_; });
  }
  void TearDown() override { resetRunLoop(); }

  std::int64_t now_ = 1000;
  std::vector<std::string> log_;
};

TEST_F(RunLoopTest, ServicePassRunsTimersThenIntervalsThenContinuationsThenCompletions) {
  // Posted in the reverse of the order in which the pass must run them.
  completions().post([this] { log_.push_back("completion"); });
  queueContinuation([this] { log_.push_back("continuation"); });
  setInterval(5, [this] { log_.push_back("interval"); });
  setTimeout(5, [this] { log_.push_back("timeout"); });
  setTimeout(50, [this] { log_.push_back("late timeout"); });

  now_ += 5;
  servicePass();
  EXPECT_EQ(log_, (std::vector<std::string>{"timeout", "interval", "continuation", "completion"}));

  log_.clear();
  now_ += 5;
  servicePass();
  EXPECT_EQ(log_, (std::vector<std::string>{"interval"}));  // the one-shot ran once only

  log_.clear();
  now_ += 40;
  servicePass();
  EXPECT_EQ(log_, (std::vector<std::string>{"late timeout", "interval"}));
}

TEST_F(RunLoopTest, ClearedTimersDoNotRunEvenWhenClearedByAnEarlierCallbackOfThePass) {
  TimerId second = 0;
  setTimeout(1, [&] {
    clearTimer(second);
    log_.push_back("first");
  });
  second = setTimeout(1, [this] { log_.push_back("second"); });
  TimerId interval = setInterval(1, [this] { log_.push_back("interval"); });
  clearTimer(interval);
  now_ += 10;
  servicePass();
  EXPECT_EQ(log_, (std::vector<std::string>{"first"}));
}

TEST_F(RunLoopTest, ContinuationsQueuedByContinuationsRunInTheSamePass) {
  queueContinuation([this] {
    log_.push_back("outer");
    queueContinuation([this] { log_.push_back("inner"); });
  });
  servicePass();
  EXPECT_EQ(log_, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(RunLoopTest, CompletionFromAnotherThreadSettlesTheWaitingCaller) {
  Pending<std::string> pending;
  std::thread worker([pending] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    completions().post([pending] { pending.resolve("answer"); });
  });
  waitInPlace(pending);
  worker.join();
  ASSERT_TRUE(pending.isFulfilled());
  EXPECT_EQ(pending.value(), "answer");
}

TEST_F(RunLoopTest, RejectionSettlesWithItsMessageAndLaterSettlementsAreIgnored) {
  Pending<int> pending;
  std::thread worker([pending] { completions().post([pending] { pending.reject("boom"); }); });
  worker.join();
  waitInPlace(pending);
  pending.resolve(3);
  ASSERT_TRUE(pending.isRejected());
  EXPECT_EQ(pending.error(), "boom");
}

TEST_F(RunLoopTest, TimersDoNotRunDuringAWaitButContinuationsDo) {
  setTimeout(0, [this] { log_.push_back("timeout"); });
  setInterval(1, [this] { log_.push_back("interval"); });
  Pending<int> pending;
  pending.onSettled(
      [this](const Pending<int>& p) { log_.push_back("then " + std::to_string(p.value())); });
  std::thread worker([pending] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    completions().post([pending] { pending.resolve(7); });
  });
  now_ += 100;
  waitInPlace(pending);
  worker.join();
  EXPECT_TRUE(log_.empty());  // the handler runs as a continuation after the settling pass
  runContinuations();
  EXPECT_EQ(log_, (std::vector<std::string>{"then 7"}));
}

TEST_F(RunLoopTest, AFailingCallbackDoesNotStopTheOthers) {
  queueContinuation([] { throw std::runtime_error("bad"); });
  queueContinuation([this] { log_.push_back("after"); });
  completions().post([] { throw std::runtime_error("bad"); });
  completions().post([this] { log_.push_back("completion"); });
  servicePass();
  EXPECT_EQ(log_, (std::vector<std::string>{"after", "completion"}));
}

}  // namespace
}  // namespace zanfo::runtime
