// A job run on a thread of its own beside the caller: Pockej waits for it and passes on what it
// threw; a job still running when its owner goes away is waited for, and what it threw dropped.
#pragma once

#include <exception>
#include <functional>
#include <thread>

class TSoubeznaUloha {
  public:
    explicit TSoubeznaUloha(std::function<void()> uloha)
        : vlakno_([this, uloha = std::move(uloha)] {
              try {
                  uloha();
              } catch (...) {
                  chyba_ = std::current_exception();
              }
          }) {}
    ~TSoubeznaUloha() {
        if (vlakno_.joinable()) vlakno_.join();
    }
    TSoubeznaUloha(const TSoubeznaUloha&) = delete;
    TSoubeznaUloha& operator=(const TSoubeznaUloha&) = delete;

    void Pockej() {
        vlakno_.join();
        if (chyba_) std::rethrow_exception(chyba_);
    }

  private:
    std::exception_ptr chyba_;  // before the thread: it may be set as soon as the job runs
    std::thread vlakno_;
};
