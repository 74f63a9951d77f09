/*
 * Sorts an exception caught around a component's hook into one that is logged, so that the caller
 * goes on, and one that leaves as a FatalError.
 */
#include "platform/core/StepGuard.h"

#include <new>
#include <string>

#include "platform/core/FatalError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace rs {

void ReportStepFailure(const std::exception_ptr& error, std::string_view what,
                       const GameObject& object) {
  const std::string where = std::string(what) + " of " + object.Path();
  try {
    // Rethrown so the handlers can pick by type; bad_alloc must come before std::exception, its
    // base, or it would only be logged.
    std::rethrow_exception(error);
  } catch (const FatalError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw FatalError("out of memory in " + where);
  } catch (const std::exception& e) {
    Log::Error("Exception in " + where + ": " + e.what());
  } catch (...) {
    Log::Error("Exception in " + where);
  }
}

}  // namespace rs
