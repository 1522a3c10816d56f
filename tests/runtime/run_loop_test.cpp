#include "runtime/run_loop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/eventually.h"

namespace zanfo::runtime {
namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunLoop();
    setClock([this] { return now_; });
  }
  void TearDown() override { resetRunLoop(); }

  // Marks, from the wait's passes, that a wait in place is under way; a worker waits for it
  // (at most a minute) before it posts what settles the wait.
  static std::shared_ptr<std::atomic<bool>> noteTheWait() {
    auto waiting = std::make_shared<std::atomic<bool>>(false);
    queueContinuation([waiting] { *waiting = isWaiting(); });
    return waiting;
  }
  static void untilSet(const std::atomic<bool>& flag) {
    EXPECT_TRUE(testsupport::comesTrueWithin(std::chrono::minutes(1), [&] { return flag.load(); }));
  }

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
  std::thread worker([pending, waiting = noteTheWait()] {
    untilSet(*waiting);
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
  std::thread worker([pending, waiting = noteTheWait()] {
    untilSet(*waiting);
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

TEST_F(RunLoopTest, WaitHooksFrameTheOutermostWaitAndServicePassesWaitForItsEnd) {
  std::vector<std::string> hooks;
  setWaitHooks({[&] { hooks.push_back("begin"); },
                [&] {
                  if (hooks.empty() || hooks.back() != "pass") hooks.push_back("pass");
                  // A service pass that comes in meanwhile (the toolkit's timer) does nothing.
                  servicePass();
                },
                [&] { hooks.push_back("end"); }});
  setTimeout(0, [this] { log_.push_back("timeout"); });
  queueContinuation([this] { log_.push_back("continuation"); });
  Pending<int> inner;
  Pending<int> outer;
  // The inner wait is answered once it is under way, the outer one once the inner is over.
  std::atomic<bool> innerWaits = false;
  std::atomic<bool> innerDone = false;
  std::thread worker([inner, outer, &innerWaits, &innerDone] {
    untilSet(innerWaits);
    completions().post([inner] { inner.resolve(1); });
    untilSet(innerDone);
    completions().post([outer] { outer.resolve(2); });
  });
  // A continuation that waits itself: one wait inside another.
  queueContinuation([this, inner, &innerWaits, &innerDone] {
    EXPECT_TRUE(isWaiting());
    innerWaits = true;
    waitInPlace(inner);
    log_.push_back("inner done");
    innerDone = true;
  });
  EXPECT_FALSE(isWaiting());
  waitInPlace(outer);
  worker.join();
  EXPECT_FALSE(isWaiting());
  EXPECT_EQ(hooks, (std::vector<std::string>{"begin", "pass", "end"}));
  EXPECT_EQ(log_, (std::vector<std::string>{"continuation", "inner done"}));
  servicePass();
  EXPECT_EQ(log_, (std::vector<std::string>{"continuation", "inner done", "timeout"}));
}

TEST_F(RunLoopTest, EachServicePassIsATurnOfItsOwn) {
  const std::uint64_t first = currentTurn();
  servicePass();
  EXPECT_EQ(currentTurn(), first + 1);
  startTurn();
  EXPECT_EQ(currentTurn(), first + 2);
}

// The service timer against the toolkit's real clock and event loop.
class ServiceTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunLoop();
    startServiceTimer();
  }
  void TearDown() override { resetRunLoop(); }

  // Delivers the toolkit's events until `done` holds (or a minute has passed).
  static bool processUntil(const std::function<bool()>& done) {
    return testsupport::comesTrueWithin(std::chrono::minutes(1), done, [] {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    });
  }

  std::int64_t now_ = 1000;
};

TEST_F(ServiceTimerTest, SleepsWithNothingPendingAndTicksEvery8msWhileWorkIs) {
  EXPECT_EQ(serviceTimerIntervalMs(), 0) << "idle: no timer armed";

  int ran = 0;
  queueContinuation([&] { ++ran; });
  EXPECT_EQ(serviceTimerIntervalMs(), kServiceIntervalMs);
  ASSERT_TRUE(processUntil([&] { return ran == 1; }));
  ASSERT_TRUE(processUntil([] { return serviceTimerIntervalMs() == 0; }));

  // An interval timer keeps the 8 ms cadence for as long as it lives.
  int ticks = 0;
  const TimerId poll = setInterval(kServiceIntervalMs, [&] { ++ticks; });
  EXPECT_EQ(serviceTimerIntervalMs(), kServiceIntervalMs);
  ASSERT_TRUE(processUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(serviceTimerIntervalMs(), kServiceIntervalMs);
  clearTimer(poll);
  ASSERT_TRUE(processUntil([] { return serviceTimerIntervalMs() == 0; }));
}

TEST_F(ServiceTimerTest, AFarTimerArmsForItsTimeInWholeTicksAndNearerWorkComesFirst) {
  // The timers' clock moves only when the test moves it, however long the machine takes.
  setClock([this] { return now_; });
  bool fired = false;
  setTimeout(100, [&] { fired = true; });
  EXPECT_EQ(serviceTimerIntervalMs(), 104);
  int ran = 0;
  queueContinuation([&] { ++ran; });
  EXPECT_EQ(serviceTimerIntervalMs(), kServiceIntervalMs);
  ASSERT_TRUE(processUntil([&] { return ran == 1; }));
  EXPECT_FALSE(fired);
  EXPECT_EQ(serviceTimerIntervalMs(), 104) << "back to waiting for the timer";
  now_ += 100;
  ASSERT_TRUE(processUntil([&] { return fired; }));
  ASSERT_TRUE(processUntil([] { return serviceTimerIntervalMs() == 0; }));
}

// A zero-delay timer is a wake-up for now: it runs in the first turn of the event loop, not at
// the next 8 ms tick, and in a service pass, so in order with everything else that is due.
TEST_F(ServiceTimerTest, AZeroDelayTimerRunsInTheEventLoopsNextTurn) {
  std::vector<std::string> order;
  setTimeout(0, [&] { order.push_back("now"); });
  queueContinuation([&] { order.push_back("continuation"); });
  QCoreApplication::processEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"now", "continuation"}));

  // Set from inside a pass (as an interval's callback wakes something), it runs right after it.
  order.clear();
  setTimeout(0, [&] { setTimeout(0, [&] { order.push_back("woken"); }); });
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(order, std::vector<std::string>{"woken"});
  ASSERT_TRUE(processUntil([] { return serviceTimerIntervalMs() == 0; }));
}

TEST_F(ServiceTimerTest, AWorkersCompletionWakesTheSleepingLoop) {
  ASSERT_EQ(serviceTimerIntervalMs(), 0);
  std::atomic<bool> ran = false;
  std::thread worker([&ran] { completions().post([&ran] { ran = true; }); });
  worker.join();
  // Nothing on the main thread armed anything: the worker's wake-up does.
  ASSERT_TRUE(processUntil([&] { return ran.load(); }));
  ASSERT_TRUE(processUntil([] { return serviceTimerIntervalMs() == 0; }));
}

}  // namespace
}  // namespace zanfo::runtime
