#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/mongo/mongoc_handles.h"
#include "platform/mongo/outcome.h"

namespace zanfo::platform {

// The name of every worker thread, as the system lists it (at most 15 characters).
inline constexpr const char* kMongoWorkerThreadName = "zanfo-mongo";

// The one thread that owns a client's mongoc_client_t (which is not thread-safe): it runs the
// client's jobs in submission order, by the "C" locale's case rules whatever the user's locale,
// and destroys the client when it stops. Jobs never hold a share of the MongoClient that owns
// the worker, so the worker can never be the one to end it. The thread may outlive the worker:
// destroying a client tells its servers goodbye (it ends the sessions the driver pooled), which
// waits for a server as long as the driver's server selection lasts, and nobody waits for that.
class MongoWorker {
 public:
  // A job's client slot: empty until an open job fills it, and empty for every job that runs
  // after close().
  using Job = std::function<void(MongocClientPtr& client)>;

  MongoWorker();
  ~MongoWorker();
  MongoWorker(const MongoWorker&) = delete;
  MongoWorker& operator=(const MongoWorker&) = delete;

  void submit(Job job);

  // Stops the worker and returns at once: the job under way finishes on the thread, jobs still
  // queued run there with an empty slot so their results fail, and then the thread destroys the
  // client and ends, dropping what the driver logs meanwhile. Later submissions run at once with
  // an empty slot. Main thread only; idempotent.
  void close();

  // Runs `operation(mongoc_client_t&)`, which answers an Outcome<T>, on the thread, and settles
  // the answer on the main thread; without a client the result fails with `noClientMessage`.
  template <typename T, typename Operation>
  runtime::Pending<T> run(std::string noClientMessage, Operation operation) {
    runtime::Pending<T> pending;
    submit([pending, noClientMessage = std::move(noClientMessage),
            operation = std::move(operation)](MongocClientPtr& client) mutable {
      Outcome<T> outcome = Outcome<T>::failure(noClientMessage);
      if (client) {
        // A result that never settled would hold its waiter forever, so a throw settles it too.
        try {
          outcome = operation(*client);
        } catch (const std::exception& e) {
          outcome = Outcome<T>::failure(e.what());
        }
      }
      settleOnMainThread(std::move(pending), std::move(outcome));
    });
    return pending;
  }

 private:
  // What the worker and its thread share; the thread holds it until it ends.
  struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
  };
  static void loop(Queue& queue);

  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

}  // namespace zanfo::platform
