#pragma once

#include "platform/core/FileError.h"

namespace rs {

/// A fault in a scene or template file: the error every file reader throws.
using SceneError = FileError;

}  // namespace rs
