#include "platform/mongo/mongo_worker.h"

#include <pthread.h>

#include <thread>

#include "platform/c_locale.h"
#include "platform/mongo/driver_log.h"

namespace zanfo::platform {

MongoWorker::MongoWorker() {
  // Nobody joins the thread, so that ending a client never waits on a server. It counts as a
  // live client until it has destroyed its own: the end of the program waits for that.
  std::thread([queue = queue_] {
    loop(*queue);
    noteClientDestroyed();
  }).detach();
  noteClientCreated();  // before close() can let the thread end
}

MongoWorker::~MongoWorker() {
  close();
}

void MongoWorker::submit(Job job) {
  {
    std::lock_guard lock(queue_->mutex);
    if (!queue_->stopping) {
      queue_->jobs.push_back(std::move(job));
      queue_->wake.notify_one();
      return;
    }
  }
  MongocClientPtr noClient;
  job(noClient);
}

void MongoWorker::close() {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stopping = true;
  }
  queue_->wake.notify_one();
}

void MongoWorker::loop(Queue& queue) {
  pthread_setname_np(pthread_self(), kMongoWorkerThreadName);
  // libmongoc lower-cases option and host names with tolower and compares them with strcasecmp,
  // which follow the thread's locale: under tr_TR "tlsInsecure" would be an unknown option, and
  // TLS off without a word. Everything the driver does for this client runs here, the parsing
  // of the string, its DNS seed list, the servers' replies and its log lines alike.
  const CLocaleOnThisThread cRules;
  MongocClientPtr client;
  MongocClientPtr noClient;
  for (;;) {
    Job job;
    bool stopping = false;
    {
      std::unique_lock lock(queue.mutex);
      queue.wake.wait(lock, [&queue] { return queue.stopping || !queue.jobs.empty(); });
      if (queue.jobs.empty()) break;  // stopping, and nothing left to fail
      job = std::move(queue.jobs.front());
      queue.jobs.pop_front();
      stopping = queue.stopping;
    }
    job(stopping ? noClient : client);
    noClient.reset();  // in case a job opened a client after close
  }
  // The goodbye concerns a connection the user has left: a line about it ("Couldn't send
  // "endSessions"", seconds later when the server has gone) would read as the next one's.
  const HeldDriverLines dropped;
  client.reset();
}

}  // namespace zanfo::platform
