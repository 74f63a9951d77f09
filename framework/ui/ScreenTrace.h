#pragma once

namespace rs {

class Component;

/// Writes that a screen is shown or hidden to the trace ("screen", with the name of the screen's
/// object); nothing when no trace is kept. The framework's screens and the game's screen watcher
/// write the event only through here.
void TraceScreenShown(const Component& screen, bool shown);
/// Writes that a dialog is shown or hidden to the trace ("dialog"), as TraceScreenShown.
void TraceDialogShown(const Component& dialog, bool shown);

}  // namespace rs
