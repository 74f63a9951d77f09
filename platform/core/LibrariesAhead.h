#pragma once

namespace rs {

/// Waits until the libraries a program asked to load in the background (Texture's, WebRequest's,
/// VideoPlayer's LoadLibraryAhead and the like) have loaded, or failed to. A program that asked
/// for any calls it before it ends, so that no library is still being set up while the exit
/// handlers of those loaded already run. Returns at once when nothing was asked for.
void AwaitLibrariesLoadedAhead();

}  // namespace rs
