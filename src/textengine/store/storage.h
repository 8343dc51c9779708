// The engine's stored form: big-endian records that name each other by 16-bit ids. A block is
// followed by its region and, when it starts its flow, by its text. Lines are never stored.
#pragma once

#include <cstdint>

#include "textengine/context.h"
#include "textengine/store/stream.h"

namespace tvn {

// To save a flow: TeBeginSave, TeAssignSaveIds for each block, then TeWriteObject for each.
void TeBeginSave(TextEngineContext& context);
// TE_ERR_NOT_FOUND when the ids run out.
TeStatus TeAssignSaveIds(TextEngineContext& context, TeTextBlock* block);
TeStatus TeAssignSaveIds(TextEngineContext& context, TeParagraph* chain);
TeStatus TeWriteObject(TextEngineContext& context, const TeTextBlock* block,
                       const TeWriteFn& write);
TeStatus TeWriteObject(TextEngineContext& context, const TeParagraph* chain,
                       const TeWriteFn& write);
// All three steps for one object.
TeStatus TeSaveObject(TextEngineContext& context, TeTextBlock* block, const TeWriteFn& write);
TeStatus TeSaveParagraphs(TextEngineContext& context, TeParagraph* chain, const TeWriteFn& write);
// An estimate of what TeWriteObject writes.
TeStatus TeGetStoredSize(const TextEngineContext& context, const TeTextBlock* block, int32_t& size);

// To load a flow: TeBeginLoad, TeReadBlock for each block, TeResolveLoadedLinks for each,
// TeEndLoad. A loaded object is of no use until its links are resolved.
void TeBeginLoad(TextEngineContext& context);
// `block` and `chain` are null after a failure.
TeStatus TeReadBlock(TextEngineContext& context, TeHostData host_data, TeTextBlock*& block,
                     const TeReadFn& read);
TeStatus TeReadParagraphs(TextEngineContext& context, TeParagraph*& chain, const TeReadFn& read);
// Resolves the object's whole flow or chain. TE_ERR_STREAM, and nothing is linked, when the stored
// links do not form one or a paragraph is left without a style.
TeStatus TeResolveLoadedLinks(TextEngineContext& context, TeTextBlock* block);
TeStatus TeResolveLoadedLinks(TextEngineContext& context, TeParagraph* chain);
// The same for everything read since TeBeginLoad, up to the first failure.
TeStatus TeResolveAllLoaded(TextEngineContext& context);
// Composes what was resolved and destroys what was not: the host must drop those pointers, which
// TeIsContextBlock tells apart until the next block is made.
TeStatus TeEndLoad(TextEngineContext& context);
// Destroys everything read since TeBeginLoad.
void TeAbortLoad(TextEngineContext& context);
// A whole load of one block without host data; it is left marked for composing.
TeStatus TeLoadSingleBlock(TextEngineContext& context, TeTextBlock*& block, const TeReadFn& read);

}  // namespace tvn
