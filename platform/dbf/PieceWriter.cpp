/*
 * One background thread runs one write at a time. mutex_ guards write_, busy_, stop_ and error_,
 * and changed_ signals each change to them. Start waits for the previous write and rethrows its
 * error before handing over the next. Run moves the write out and runs it unlocked, so the caller
 * can gather the next piece meanwhile.
 */
#include "platform/dbf/PieceWriter.h"

namespace dbf {

PieceWriter::PieceWriter() : thread_([this] { Run(); }) {}

PieceWriter::~PieceWriter() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PieceWriter::Start(std::function<void()> write) {
    Wait();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        write_ = std::move(write);
        busy_ = true;
    }
    changed_.notify_all();
}

void PieceWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (error_) {
        std::exception_ptr error = error_;
        error_ = nullptr;
        std::rethrow_exception(error);
    }
}

void PieceWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stop_; });
        // stop_ only ends the loop when no write is pending.
        if (!busy_) return;
        std::function<void()> write = std::move(write_);
        lock.unlock();
        std::exception_ptr error;
        try {
            write();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        error_ = error;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace dbf
