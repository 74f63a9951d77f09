#pragma once

#include <functional>
#include <memory>

#include "app/Options.h"
#include "platform/host/Host.h"

namespace rs {

/// Makes the host a run plays on, from the command line; throws what opening it throws.
using HostOpener = std::function<std::unique_ptr<Host>(const Options&)>;

/// The program's choice of host, made once: headless for --headless and --check, else the
/// desktop window. Makes --screenshot-every's folder when missing and throws BadOption when it
/// cannot be made; throws std::runtime_error when no window can be opened.
std::unique_ptr<Host> OpenHost(const Options& options);

}  // namespace rs
