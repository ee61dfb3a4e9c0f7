#include "cli/memory_reserve.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>

namespace {

// The size of each thread's reserve; 0 while no MemoryReserve exists.
std::atomic<std::size_t> reserveSize{0};

// How long, in steps of a millisecond, a thread without its reserve waits for memory, while it
// unwinds, before an allocation fails.
constexpr int kWaitSteps = 2000;

// Address space is what a limit (`ulimit -v`) counts: the block is never touched.
struct ThreadReserve {
  void* memory = nullptr;
  int waited = 0;
  ~ThreadReserve() { std::free(memory); }
};
thread_local ThreadReserve threadReserve;

}  // namespace

// compat: L30 a file that runs out of memory is unwound and reported, not aborted
MemoryReserve::MemoryReserve(std::size_t bytesPerThread) {
  reserveSize.store(bytesPerThread);
  previous_ = std::set_new_handler(OnFailedAllocation);
  Refill();
}

MemoryReserve::~MemoryReserve() {
  std::set_new_handler(previous_);
  reserveSize.store(0);
}

void MemoryReserve::Refill() {
  const std::size_t bytes = reserveSize.load();
  ThreadReserve& reserve = threadReserve;
  reserve.waited = 0;
  if (bytes != 0 && reserve.memory == nullptr) reserve.memory = std::malloc(bytes);
}

void MemoryReserve::OnFailedAllocation() {
  ThreadReserve& reserve = threadReserve;
  if (reserve.memory != nullptr) {
    std::free(reserve.memory);
    reserve.memory = nullptr;
    throw std::bad_alloc();
  }
  // Only an allocation made while an exception unwinds the stack waits: one that fails there
  // ends the process.
  if (std::uncaught_exceptions() == 0 || reserve.waited >= kWaitSteps) throw std::bad_alloc();
  ++reserve.waited;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
