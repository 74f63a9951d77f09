/*
 * Refuses to rewind a routine, whatever state it is in.
 */
#include "platform/routines/Routine.h"

#include <stdexcept>

namespace rs {

void Routine::Reset() { throw std::logic_error("not supported"); }

}  // namespace rs
