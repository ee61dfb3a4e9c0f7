#pragma once

// Work items computed side by side and handed on in their order: the runs of a tolerance band,
// the run objects of vizerad-cli's Monte Carlo output.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// Calls produce(i) for every i of 0 ... count - 1 on up to `threads` threads (the calling one
// among them: 1 computes everything here, in order) and consume(i, result) on the calling
// thread in the order of i, as each is ready. At most `ahead` results wait beyond the one to be
// consumed. consume returning false stops the work. An exception from produce or consume
// stops it and is thrown here once the workers have ended. Nothing is shared between the
// calls of produce but what the caller shares.
template <typename Result>
void RunInOrder(std::size_t count, unsigned threads, std::size_t ahead,
                const std::function<Result(std::size_t)>& produce,
                const std::function<bool(std::size_t, Result&)>& consume) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      Result result = produce(i);
      if (!consume(i, result)) return;
    }
    return;
  }
  std::vector<std::optional<Result>> results(count);
  std::vector<std::exception_ptr> failures(count);
  std::mutex mutex;
  std::condition_variable ready;
  std::condition_variable moved;
  std::size_t next = 0;
  std::size_t consuming = 0;
  bool stop = false;
  auto work = [&] {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex);
        moved.wait(lock, [&] { return stop || next >= count || next <= consuming + ahead; });
        if (stop || next >= count) return;
        index = next++;
      }
      std::optional<Result> result;
      std::exception_ptr failure;
      try {
        result.emplace(produce(index));
      } catch (...) {
        failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        results[index] = std::move(result);
        failures[index] = failure;
      }
      ready.notify_all();
    }
  };
  std::exception_ptr failure;
  {
    // The workers are joined however the scope ends.
    struct Pool {
      std::vector<std::thread> threads;
      ~Pool() {
        for (std::thread& thread : threads) thread.join();
      }
    } pool;
    for (unsigned t = 0; t < threads && t < count; ++t) {
      try {
        pool.threads.emplace_back(work);
      } catch (const std::system_error&) {
        break;
      }
    }
    auto stopAll = [&] {
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      moved.notify_all();
    };
    if (pool.threads.empty()) {
      stopAll();
      for (std::size_t i = 0; i < count; ++i) {
        Result result = produce(i);
        if (!consume(i, result)) return;
      }
      return;
    }
    try {
      while (consuming < count) {
        std::optional<Result> result;
        {
          std::unique_lock lock(mutex);
          ready.wait(lock, [&] { return results[consuming] || failures[consuming]; });
          if (failures[consuming]) {
            failure = failures[consuming];
            break;
          }
          result = std::move(results[consuming]);
          results[consuming].reset();
        }
        if (!consume(consuming, *result)) break;
        {
          std::lock_guard lock(mutex);
          ++consuming;
        }
        moved.notify_all();
      }
    } catch (...) {
      failure = std::current_exception();
    }
    stopAll();
  }
  if (failure) std::rethrow_exception(failure);
}
