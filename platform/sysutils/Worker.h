// A thread of its own that runs one job at a time beside the caller: a table file's next piece
// written while the one after it is gathered, one part of a fill while another is read.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace sysutils {

class Worker {
  public:
    Worker();
    // Waits for the job in flight; what it threw is dropped (Wait is where errors are told).
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs the job on the thread, after the one in flight (whose error it passes on first).
    void Start(std::function<void()> job);
    // Waits until no job is in flight and passes on what the last one threw.
    void Wait();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: it starts once the rest is set up
};

}  // namespace sysutils
