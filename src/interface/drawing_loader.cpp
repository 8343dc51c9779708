/*
 * Turns a path from the host into a document and sets how much work a load may do. Load takes the
 * armed observer first, so that it serves one load even if that fails early, and then probes the
 * file's size to choose between failing, creating an empty drawing and reading. LoadFile runs
 * under a lock of its own, apart from the observer's, so arming does not wait for a running load.
 */
#include "interface/drawing_loader.h"

#include <optional>

#include "render/engine_settings.h"

namespace tvn {
namespace {

// 0 for a missing file; nothing for one that is there but cannot be read.
std::optional<uint64_t> ProbeFileSize(const std::string& path) {
  const UniqueKernelHandle file =
      OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  LARGE_INTEGER size;
  if (file && ::GetFileSizeEx(file.get(), &size)) return size.QuadPart;
  // A file that another process has locked can't be opened but does exist, and must not be taken
  // for a missing one.
  const bool exists = file || ::GetLastError() == ERROR_SHARING_VIOLATION ||
                      ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  return exists ? std::nullopt : std::optional<uint64_t>(0);
}

}  // namespace

WorkMeter LoadAllowance() {
  const uint64_t steps = GetEngineSettings().load_allowance;
  return WorkMeter(steps ? steps : kLoadCapacity);
}

ScopedLoadWork::ScopedLoadWork(WorkMeter& meter)
    : input_([&meter, grows = GetEngineSettings().load_allowance == 0](uint64_t bytes) {
        // With a set allowance the meter stays fixed. Otherwise 100 bytes read add 102,400 steps.
        if (grows) meter.Grow(bytes * kLoadStepsPerByte);
      }) {}

LoadObserver DrawingLoader::ExchangeObserver(LoadObserver observer) {
  const ScopedLock lock(observer_lock_);
  return std::exchange(observer_, std::move(observer));
}

std::unique_ptr<CDrawingDoc> DrawingLoader::Load(const char* path, bool create_if_missing) {
  LoadObserver observer = ExchangeObserver({});
  const std::optional<uint64_t> size = path ? ProbeFileSize(path) : std::nullopt;
  if (!size || (*size == 0 && !create_if_missing)) return nullptr;

  auto document = std::make_unique<CDrawingDoc>();
  document->SetFilePath(path);
  // An existing file of 0 bytes is treated like a missing one.
  if (*size == 0) {
    document->CreateEmptyDrawing();
  } else if (!LoadFile(*document, {std::move(observer), *size})) {
    return nullptr;
  }
  return document;
}

// Other threads' archives find the hooks too and may keep them, but are no part of this load.
bool DrawingLoader::LoadFile(CDrawingDoc& document, LoadProgress progress) {
  // The hooks share ownership, because a copy kept by another thread's archive may outlast this
  // call.
  const auto shared = std::make_shared<LoadProgress>(std::move(progress));
  const auto is_ours = [thread = ::GetCurrentThreadId()] {
    return thread == ::GetCurrentThreadId();
  };
  // Taken before the hooks are installed and released after they are gone, as locals are destroyed
  // in reverse order.
  const ScopedLock lock(load_lock_);
  const ScopedService progress_hook(LoadProgressHook, [=](uint32_t bytes) {
    if (is_ours()) shared->AddBytes(bytes);
  });
  const ScopedService abort_hook(AbortCheckHook, [=] { return is_ours() && shared->aborted(); });
  return document.LoadDocumentFile() && !shared->aborted();
}

}  // namespace tvn
