// fuzzer TARGET --seeds FOLDER    writes the target's seeds
// fuzzer TARGET [ARGUMENT...]     runs libFuzzer
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/scene/drawing_file.h"
#include "targets.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*run)(const uint8_t*, size_t));

namespace tvn::test {
namespace {

const FuzzTarget* target = nullptr;

int RunInput(const uint8_t* data, size_t size) {
  target->run(Bytes(std::span(data, size)));
  return 0;
}

// Wine turns signals into exceptions, and some of its functions swallow those. libFuzzer saves the
// input when the process exits.
LONG WINAPI ReportFault(EXCEPTION_POINTERS* fault) {
  const EXCEPTION_RECORD& record = *fault->ExceptionRecord;
  if (record.ExceptionCode == DBG_PRINTEXCEPTION_C) return EXCEPTION_CONTINUE_SEARCH;
  std::fprintf(stderr, "ERROR: exception %#x at %p\n", record.ExceptionCode,
               record.ExceptionAddress);
  __sanitizer_print_stack_trace();
  std::exit(EXIT_FAILURE);
}

bool WriteSeeds(const std::string& folder) {
  int number = 0;
  return std::ranges::all_of(target->seeds(), [&](const Bytes& seed) {
    return scene::SaveFile(folder + "/seed-" + std::to_string(++number), seed);
  });
}

}  // namespace
}  // namespace tvn::test

int main(int argc, char** argv) {
  using namespace tvn::test;
  for (const FuzzTarget& known : kFuzzTargets) {
    if (argc > 1 && known.name == argv[1]) target = &known;
  }
  if (!target) return EXIT_FAILURE;
  if (argc == 4 && std::string_view(argv[2]) == "--seeds") return !WriteSeeds(argv[3]);
  AddVectoredExceptionHandler(/*first=*/TRUE, ReportFault);
  --argc;
  ++argv;
  return LLVMFuzzerRunDriver(&argc, &argv, RunInput);
}
