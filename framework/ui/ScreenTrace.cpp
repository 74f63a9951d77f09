/*
 * Sends screen and dialog visibility events through one helper, so both carry the same two fields,
 * and looks up the component's name just when tracing is enabled.
 */
#include "framework/ui/ScreenTrace.h"

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Trace.h"

namespace rs {
namespace {

void TraceShown(std::string_view ev, const Component& shownComponent, bool shown) {
  if (Trace::Enabled()) Trace::Emit(ev, {{"name", shownComponent.Name()}, {"shown", shown}});
}

}  // namespace

void TraceScreenShown(const Component& screen, bool shown) { TraceShown("screen", screen, shown); }

void TraceDialogShown(const Component& dialog, bool shown) { TraceShown("dialog", dialog, shown); }

}  // namespace rs
