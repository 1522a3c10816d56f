#include "platform/mongo/mongo_worker.h"

#include <pthread.h>

#include "platform/c_locale.h"

namespace zanfo::platform {

MongoWorker::MongoWorker() : thread_([this] { loop(); }) {
  noteClientCreated();
}

MongoWorker::~MongoWorker() {
  close();
  noteClientDestroyed();
}

void MongoWorker::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  MongocClientPtr noClient;
  job(noClient);
}

void MongoWorker::close() {
  if (closed_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  closed_ = true;
}

bool MongoWorker::busy() {
  std::lock_guard lock(mutex_);
  return running_ || !jobs_.empty();
}

void MongoWorker::loop() {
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
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) break;  // stopping, and nothing left to fail
      job = std::move(jobs_.front());
      jobs_.pop_front();
      stopping = stopping_;
      running_ = true;
    }
    job(stopping ? noClient : client);
    noClient.reset();  // in case a job opened a client after close
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  client.reset();
}

}  // namespace zanfo::platform
