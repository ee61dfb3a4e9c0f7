#pragma once

#include <cstddef>
#include <new>

// Memory held back, on each thread that reads and analyses files, for the moment the process
// runs out. While a MemoryReserve exists, an allocation that fails on a thread that holds its
// reserve gives the reserve back and then fails as it would have (std::bad_alloc): what runs
// next finds room, the unwinding of the work that ran out (the JSON library frees nested values
// through a list that it allocates, and ends the process if that fails) and the report of the
// file's error. A thread whose reserve is spent and that is unwinding waits a little for the
// memory that the others are giving back before an allocation fails, since with several files
// at once the work that holds the memory need not be the one that asks last.
//
// A new-handler reaches no object of its caller, so the reserves are thread-local and the
// handler is the process's own, installed while the MemoryReserve that the program's top level
// owns exists.
class MemoryReserve {
 public:
  // Installs the handler and takes the reserve of the calling thread.
  explicit MemoryReserve(std::size_t bytesPerThread);
  // Gives the new-handler of before its place again.
  ~MemoryReserve();
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

  // Takes the calling thread's reserve where it has none (before a file's work), and gives it
  // its time to wait again; nothing without a MemoryReserve.
  static void Refill();

 private:
  static void OnFailedAllocation();

  std::new_handler previous_ = nullptr;
};
