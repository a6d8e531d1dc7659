#pragma once
// The scenery's and menus' clips, made once per process from the few numbers in Sounds.cpp and
// synthesised when a backend first plays them (the run's own effects are beside the Game scene).
// The game ships no audio files.

#include "engine/Audio.h"
#include "engine/audio/SoundSynth.h"

namespace Korvanta::Content::Sounds {

Engine::AudioClipPtr Pickup();          // a pickup collected
Engine::AudioClipPtr LoadLevel();       // a scene load begins (stage selector, scene loader)
Engine::AudioClipPtr Music();           // the looping music, a short chiptune pattern
Engine::Synth::Pattern MusicPattern();  // what Music() renders once

}  // namespace Korvanta::Content::Sounds
