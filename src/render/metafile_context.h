#pragma once

#include "render/render_context.h"

namespace tvn {

// A context that records a Windows metafile. The caller sets the window extent on dc().
class CMetafileRenderContext : public CRenderContext {
 public:
  // Records in memory when no file is named.
  explicit CMetafileRenderContext(const char* file_name = nullptr) { Open(file_name); }
  ~CMetafileRenderContext() override { Close(); }

  // False when recording already, or when the metafile cannot be made.
  bool Open(const char* file_name);
  // Whether a metafile came of it.
  bool Close();
  // Closes and hands over the metafile; null when there is none.
  UniqueMetafile Detach();
  bool IsRecording() const { return recording_dc_ != nullptr; }

 private:
  HDC recording_dc_ = nullptr;
  UniqueMetafile metafile_;
};

}  // namespace tvn
