// A thread that writes one piece of a table file at a time while the next piece is gathered:
// for files written for one sync at their end, whose writes need not have reached the file
// until the next flush, read or sync.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace dbf {

class PieceWriter {
  public:
    PieceWriter();
    // Waits for the piece in flight; what it threw is dropped (the owner's flush reports it).
    ~PieceWriter();
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // Runs the write on the thread, after the one in flight (whose error it passes on first).
    void Start(std::function<void()> write);
    // Waits until no write is in flight and passes on what the last one threw.
    void Wait();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> write_;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: it starts once the rest is set up
};

}  // namespace dbf
