#pragma once

namespace rs {

/// Registers the audio components (AudioSource) for scene files; called by
/// RegisterEngineComponents at start-up.
void RegisterAudioComponents();

}  // namespace rs
