/*
 * Keeps one current note per thread; each scope saves the outer note and puts it back, so scopes
 * must end in reverse order.
 */
#include "archive/load_input.h"

namespace tvn {
namespace {

thread_local const std::function<void(uint64_t)>* current_note = nullptr;

}  // namespace

ScopedLoadInput::ScopedLoadInput(std::function<void(uint64_t)> note)
    : note_(std::move(note)), saved_(std::exchange(current_note, &note_)) {}

ScopedLoadInput::~ScopedLoadInput() { current_note = saved_; }

void NoteLoadInput(uint64_t bytes) {
  if (current_note && bytes != 0) (*current_note)(bytes);
}

}  // namespace tvn
