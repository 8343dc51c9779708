#pragma once

#include <functional>
#include <vector>

#include "base/handles.h"

namespace tvn::test {

// Runs each job on a thread of its own, all at once, and waits for them.
inline void RunOnThreads(std::vector<std::function<void()>> jobs) {
  struct Entry {
    static DWORD WINAPI Run(void* job) {
      (*static_cast<std::function<void()>*>(job))();
      return 0;
    }
  };
  std::vector<UniqueKernelHandle> threads;
  for (auto& job : jobs)
    threads.emplace_back(CreateThread(nullptr, 0, Entry::Run, &job, 0, nullptr));
  for (const auto& thread : threads) WaitForSingleObject(thread.get(), INFINITE);
}

}  // namespace tvn::test
