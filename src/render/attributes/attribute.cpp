/*
 * Stores the type code ahead of whatever fields a derived WriteRiff appends.
 */
#include "render/attributes/attribute.h"

#include "archive/doc_archive.h"

namespace tvn {

bool CAttribute::WriteRiff(CDocArchive& out) const { return out.Write(type_code_); }

}  // namespace tvn
