#pragma once

#include <functional>
#include <ostream>

namespace rs {

/// Exit status for what the user got wrong (InputError): a bad option, scene or input script.
inline constexpr int kExitBadInput = 2;
/// Exit status for any other failure, of the program or of what it stored itself.
inline constexpr int kExitFailure = 1;

/// Runs `run` and returns its status; an exception it throws is written to `err` as one line and
/// ends it with kExitBadInput for an InputError and kExitFailure for any other. A file's fault
/// reads `FILE: PLACE: MESSAGE` alone, every other line starts with "railstrike: ".
int RunReportingErrors(const std::function<int()>& run, std::ostream& err);

}  // namespace rs
