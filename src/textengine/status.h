#pragma once

#include <cstdint>

namespace tvn {

// The result of a text engine operation. Errors are negative.
enum TeStatus : int16_t {
  TE_OK = 0,
  TE_NOTHING_DONE = 1,      // not an error: there was nothing to act on
  TE_STOPPED = 2,           // not an error: the host ended a pass over the words
  TE_ERR_NOT_FOUND = -1,    // out of ids; no block shows the text; the block still has a successor
  TE_ERR_STREAM = -2,       // short transfer or damaged record
  TE_ERR_NO_MEMORY = -3,    // a size limit was passed; real exhaustion throws std::bad_alloc
  TE_ERR_NOT_OBJECT = -4,   // not a live object of this context, or not a selection
  TE_ERR_LINK = -5,         // the objects are not linked as the operation needs
  TE_ERR_NO_POSITION = -6,  // no text position there; a region that cannot be built
  TE_ERR_BAD_ARG = -7,
  TE_ERR_NO_HIT = -8,  // the point hits no text position
};

}  // namespace tvn
