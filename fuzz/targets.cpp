// The five targets. Each loads from memory what LoadDrawing would load from a file.
#include "targets.h"

#include "archive/stream_archive.h"
#include "docfile/component_readers.h"
#include "exercise.h"
#include "import/legacy/legacy_import.h"
#include "input_files.h"
#include "interface/export_call.h"
#include "render/engine_settings.h"
#include "seeds.h"
#include "support/legacy_file.h"
#include "support/scene/drawing_file.h"

namespace tvn::test {
namespace {

// `read(document) -> bool`.
template <class Read>
bool LoadAndExercise(Read read) {
  DrawingMap& drawings = Library().drawings;
  // A host's drawing is allowed some 15 seconds of GDI's work, which a damaged file may spend; here
  // each call is allowed a few thousandths of that, so that an input takes well under the fuzzer's
  // limit in its slow build.
  constexpr uint64_t kAllowance = uint64_t{1} << 22;
  const ScopedValue allowance(GetEngineSettings().work_allowance, kAllowance);
  const ScopedValue load_allowance(GetEngineSettings().load_allowance, kAllowance);
  // Work that a file multiplies past the allowance, or that the prices miss, is a finding, with its
  // stack.
  const ScopedValue loud(GetEngineSettings().fail_on_overspend, true);
  const ScopedValue slow(GetEngineSettings().fail_on_slow_call, true);
  // Like the bitmap, the metafile is small.
  constexpr int32_t kMetafilePixelsPerInch = 3;
  const ScopedValue coarse(GetEngineSettings().metafile_resolution, kMetafilePixelsPerInch);
  auto document = std::make_unique<CDrawingDoc>();
  // Read as LoadDrawing reads, within a load's allowance and guard.
  const bool read_well = ExportWithin(LoadAllowance, [&](WorkMeter& meter) {
    const ScopedLoadWork work(meter);
    return read(*document);
  });
  if (!read_well) return false;
  TvnDrawing* drawing = HandleOf(drawings.Add(std::move(document)));
  Exercise(drawing);
  return FreeDrawing(drawing);
}

bool RunRiffFile(const Bytes& file) {
  return LoadAndExercise([&](CDrawingDoc& document) {
    CRiffArchive in;
    return in.Open(OpenMemorySource(file)) && ReadRiffDocument(in, {}, document);
  });
}

bool RunRiff(const Bytes& input) { return RunRiffFile(RiffInputFile(input)); }
bool RunText(const Bytes& input) { return RunRiffFile(TextInputFile(input)); }
bool RunMetafile(const Bytes& input) { return RunRiffFile(MetafileInputFile(input)); }

bool RunStream(const Bytes& stream) {
  return LoadAndExercise([&](CDrawingDoc& document) {
    CStreamArchive in;
    return in.Open(OpenMemorySource(stream)) && ReadStreamDocument(in, {}, document);
  });
}

bool RunLegacy(const Bytes& file) {
  const Bytes contents = LegacyMemoryBlock(file);
  const UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, contents.size()));
  std::ranges::copy(contents, ScopedGlobalLock(block.get()).bytes().begin());
  return LoadAndExercise(
      [&](CDrawingDoc& document) { return ImportLegacyDrawing(document, {}, block.get()); });
}

Bytes CompoundInputFile(const Bytes& stream) { return scene::StorageFile(stream); }
Bytes LegacyInputFile(const Bytes& file) { return file; }

}  // namespace

const std::array<FuzzTarget, 5> kFuzzTargets{{
    {"riff", RunRiff, RiffSeeds, RiffInputFile},
    {"stream", RunStream, StreamSeeds, CompoundInputFile},
    {"legacy", RunLegacy, LegacySeeds, LegacyInputFile},
    {"metafile", RunMetafile, MetafileSeeds, MetafileInputFile},
    {"text", RunText, TextSeeds, TextInputFile},
}};

}  // namespace tvn::test
