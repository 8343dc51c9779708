// The text composition engine as its host sees it. A host implements TeHost, makes one
// TextEngineContext for each document, and calls the operations of these headers. Those that change
// layout leave a report of the changed blocks, which TeGetUpdates gives.
#pragma once

#include "textengine/blocks.h"
#include "textengine/compose/reflow.h"
#include "textengine/context.h"
#include "textengine/edit/highlight.h"
#include "textengine/edit/key_entry.h"
#include "textengine/edit/selection.h"
#include "textengine/edit/selection_edit.h"
#include "textengine/edit/style_runs.h"
#include "textengine/host.h"
#include "textengine/output/hit_test.h"
#include "textengine/store/storage.h"
#include "textengine/store/text_transfer.h"
#include "textengine/updates.h"
