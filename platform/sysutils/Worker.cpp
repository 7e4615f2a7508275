/*
 * One background thread with a single job slot guarded by mutex_; busy_ marks a job that is set
 * and not yet finished, and changed_ wakes both sides on every change. Run runs each job unlocked
 * and keeps what it threw for the next Wait.
 */
#include "platform/sysutils/Worker.h"

namespace sysutils {

Worker::Worker() : thread_([this] { Run(); }) {}

Worker::~Worker() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waiting first lets the job in flight finish before stop_ is set, so Run wakes with no
        // job and returns.
        changed_.wait(lock, [this] { return !busy_; });
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Worker::Start(std::function<void()> job) {
    // A previous job's exception is thrown here, and the new job is then not started.
    Wait();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void Worker::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (error_) {
        std::exception_ptr error = error_;
        error_ = nullptr;
        std::rethrow_exception(error);
    }
}

void Worker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stop_; });
        if (!busy_) return;
        std::function<void()> job = std::move(job_);
        // The lock is released during the job, so Wait and Start can block on changed_ meanwhile.
        lock.unlock();
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        error_ = error;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace sysutils
