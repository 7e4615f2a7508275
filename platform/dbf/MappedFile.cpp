#include "platform/dbf/MappedFile.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace dbf {

namespace {

// The mappings the SIGBUS handler answers for; read by the handler without a lock.
struct Region {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> shrunk{false};
};

constexpr int kSlots = 256;
Region regions[kSlots];
std::mutex slotsMutex;
struct sigaction previousBus {};

void OnBus(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Region& region : regions) {
        if (at < region.begin.load(std::memory_order_acquire) ||
            at >= region.end.load(std::memory_order_acquire))
            continue;
        // The file no longer holds this page: zeros take its place, and the owner is told.
        static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        ::mmap(reinterpret_cast<void*>(at & ~(page - 1)), page, PROT_READ,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        region.shrunk.store(true, std::memory_order_release);
        return;
    }
    if (previousBus.sa_flags & SA_SIGINFO) {
        previousBus.sa_sigaction(signal, info, context);
    } else if (previousBus.sa_handler != SIG_DFL && previousBus.sa_handler != SIG_IGN) {
        previousBus.sa_handler(signal);
    } else {
        // Not ours: the fault comes again on return and takes its default course.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(SIGBUS, &fallback, nullptr);
    }
}

// True when OnBus now answers SIGBUS. A sanitizer that keeps the signal to itself refuses the
// handler without an error, so the handler in place is read back.
bool InstallHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBus;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, &previousBus) != 0) return false;
    struct sigaction now {};
    return ::sigaction(SIGBUS, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) &&
           now.sa_sigaction == OnBus;
}

}  // namespace

bool MappedFile::Map(int fd, size_t size) {
    Unmap();
    if (size == 0) return false;
    // Without the guard a file cut short would stop the program: the caller reads the file.
    static const bool guarded = InstallHandler();
    if (!guarded) return false;
    std::lock_guard<std::mutex> lock(slotsMutex);
    int slot = 0;
    while (slot < kSlots && regions[slot].end.load() != 0) ++slot;
    if (slot == kSlots) return false;
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) return false;
    Region& region = regions[slot];
    region.shrunk.store(false);
    region.begin.store(reinterpret_cast<uintptr_t>(data));
    region.end.store(reinterpret_cast<uintptr_t>(data) + size);
    data_ = static_cast<char*>(data);
    size_ = size;
    slot_ = slot;
    return true;
}

void MappedFile::Unmap() {
    if (data_ == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(slotsMutex);
        regions[slot_].end.store(0);
        regions[slot_].begin.store(0);
    }
    ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    slot_ = -1;
}

bool MappedFile::Shrunk() const {
    return data_ != nullptr && regions[slot_].shrunk.load(std::memory_order_acquire);
}

}  // namespace dbf
