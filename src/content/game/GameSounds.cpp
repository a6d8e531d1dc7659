#include "content/game/GameSounds.h"

#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/SoundSynth.h"
#include "engine/ui/Button.h"
#include "progress/StoreManager.h"
#include "screens/GameOver.h"
#include "screens/Pick.h"
#include "screens/StoreItem.h"

namespace Korvanta::Content::Sounds {

using Engine::Synth::Pattern;
using Engine::Synth::Tone;
using Engine::Synth::Track;
using Engine::Synth::Wave;

namespace {
Engine::AudioClipPtr Make(const Tone& tone) { return Engine::Synth::Clip(tone); }
}  // namespace

// Levels: the music peaks at 0.16 (Sounds.cpp); every effect peaks well above it. The ring's
// chime is played at a tenth of its level, so it is made at full scale and bright, where the
// music has little. The effects of flight (near miss, gem, crash) can fall within a tenth of a
// second of each other and of a ring's chime, at the end of a run most of all, so they leave
// room for each other under full scale.

Engine::AudioClipPtr StartGame() {
  // Sweeps up two octaves, from 180 to 720 Hz, with a little noise mixed in.
  static auto clip = Make({.name = "StartGame",
                           .wave = Wave::Saw,
                           .startHz = 180,
                           .endHz = 720,
                           .attack = 0.01f,
                           .decay = 0.2f,
                           .sustain = 0.7f,
                           .hold = 0.35f,
                           .release = 0.25f,
                           .noise = 0.2f,
                           .peak = 0.5f});
  return clip;
}

Engine::AudioClipPtr PassWall() {
  // The pitch climbs by a third of its start, 1320 to 1760 Hz. The peak is near full scale only
  // because this clip is played so quietly; played at full volume it would be far louder than the
  // other effects.
  static auto clip = Make({.name = "PassWall",
                           .wave = Wave::Square,
                           .duty = 0.5f,
                           .startHz = 1320,
                           .endHz = 1760,
                           .attack = 0.002f,
                           .decay = 0.04f,
                           .sustain = 0.85f,
                           .hold = 0.09f,
                           .release = 0.08f,
                           .peak = 0.98f});
  return clip;
}

Engine::AudioClipPtr Gem() {
  // Starts at the same 1320 Hz as the ring's chime, but the triangle wave, the higher end at 1980
  // Hz and the vibrato keep the two apart when they fall together.
  static auto clip = Make({.name = "Gem",
                           .wave = Wave::Triangle,
                           .startHz = 1320,
                           .endHz = 1980,
                           .decay = 0.05f,
                           .sustain = 0.7f,
                           .hold = 0.12f,
                           .release = 0.15f,
                           .vibratoHz = 18,
                           .vibratoDepth = 0.02f,
                           .peak = 0.4f});
  return clip;
}

Engine::AudioClipPtr NearMiss() {
  // The pitch drops to a third, 900 to 300 Hz, where the chime and the gem rise. Its peak of 0.28
  // is the lowest of the three effects of flight.
  static auto clip = Make({.name = "NearMiss",
                           .wave = Wave::Saw,
                           .startHz = 900,
                           .endHz = 300,
                           .attack = 0.01f,
                           .decay = 0.08f,
                           .sustain = 0.6f,
                           .hold = 0.16f,
                           .release = 0.12f,
                           .noise = 0.6f,
                           .peak = 0.28f});
  return clip;
}

// One gem counted into the balance: a short bright tick, quiet enough to repeat ten times a second.
Engine::AudioClipPtr GemTick() {
  static auto clip = Make({.name = "GemTick",
                           .wave = Wave::Triangle,
                           .startHz = 2100,
                           .endHz = 2500,
                           .attack = 0.001f,
                           .decay = 0.02f,
                           .sustain = 0.7f,
                           .hold = 0.04f,
                           .release = 0.04f,
                           .peak = 0.5f});
  return clip;
}

Engine::AudioClipPtr Crash() {
  // No pitch is set, as the wave itself is noise; the envelope gives the shape, with an almost
  // instant attack and a long release of 0.45 s.
  static auto clip = Make({.name = "Crash",
                           .wave = Wave::Noise,
                           .attack = 0.002f,
                           .decay = 0.2f,
                           .sustain = 0.45f,
                           .hold = 0.3f,
                           .release = 0.45f,
                           .noise = 1,
                           .peak = 0.36f});
  return clip;
}

Engine::AudioClipPtr Revive() {
  // Both tracks have eight steps, which at 16 a second last half a second. Changing the number of
  // steps in one track means changing the other if they are to end together.
  static auto clip = Engine::Synth::Clip(
      Pattern{.name = "Revive",
              .stepsPerSecond = 16,
              .tracks = {Track{.wave = Wave::Square,
                               .duty = 0.25f,
                               .steps = "E5 G5 B5 E6 - - - -",
                               .volume = 0.5f,
                               .decay = 0.12f,
                               .release = 0.03f},
                         Track{.wave = Wave::Triangle, .steps = "E4 - - - B4 - - -", .volume = 0.5f, .decay = 0.1f}},
              .peak = 0.55f});
  return clip;
}

Engine::AudioClipPtr ButtonPress() {
  // Very short and quiet, since it is heard on every press and often just ahead of another sound
  // that the press sets off.
  static auto clip = Make({.name = "ButtonPress",
                           .wave = Wave::Square,
                           .duty = 0.5f,
                           .startHz = 1100,
                           .endHz = 800,
                           .attack = 0.001f,
                           .decay = 0.02f,
                           .sustain = 0.6f,
                           .hold = 0.035f,
                           .release = 0.03f,
                           .peak = 0.28f});
  return clip;
}

Engine::AudioClipPtr ChestOpened() {
  // Ten steps at 20 a second make half a second. The second track's first note is on the fifth
  // step, 0.2 s in, together with the E6 that tops the first track.
  static auto clip = Engine::Synth::Clip(Pattern{.name = "ChestOpened",
                                                 .stepsPerSecond = 20,
                                                 .tracks = {Track{.wave = Wave::Triangle,
                                                                  .steps = "C5 E5 G5 C6 E6 - - - - -",
                                                                  .volume = 0.6f,
                                                                  .decay = 0.08f,
                                                                  .release = 0.04f},
                                                            Track{.wave = Wave::Square,
                                                                  .duty = 0.125f,
                                                                  .steps = ". . . . C6 - - - - -",
                                                                  .volume = 0.2f,
                                                                  .decay = 0.15f,
                                                                  .release = 0.04f}},
                                                 .peak = 0.5f});
  return clip;
}

Engine::AudioClipPtr Purchase() {
  // Six steps at 14 a second, about 0.43 s: two rising notes, the second left to ring.
  static auto clip = Engine::Synth::Clip(Pattern{.name = "Purchase",
                                                 .stepsPerSecond = 14,
                                                 .tracks = {Track{.wave = Wave::Square,
                                                                  .duty = 0.25f,
                                                                  .steps = "B5 E6 - - - -",
                                                                  .volume = 0.5f,
                                                                  .decay = 0.12f,
                                                                  .release = 0.04f}},
                                                 .peak = 0.4f});
  return clip;
}

Engine::AudioClipPtr LevelUp() {
  // Eight steps at 10 a second, 0.8 s in all. The lower track moves on every second step under the
  // faster climb of the upper one.
  static auto clip = Engine::Synth::Clip(Pattern{.name = "LevelUp",
                                                 .stepsPerSecond = 10,
                                                 .tracks = {Track{.wave = Wave::Square,
                                                                  .duty = 0.25f,
                                                                  .steps = "C5 E5 G5 C6 - - - .",
                                                                  .volume = 0.4f,
                                                                  .decay = 0.08f,
                                                                  .release = 0.05f},
                                                            Track{.wave = Wave::Triangle,
                                                                  .steps = "C4 - G4 - C5 - - .",
                                                                  .volume = 0.5f,
                                                                  .decay = 0.06f,
                                                                  .release = 0.05f}},
                                                 .peak = 0.55f});
  return clip;
}

// The run passes the best score: a rising call, brighter than the level-up's.
Engine::AudioClipPtr NewBest() {
  static auto clip = Engine::Synth::Clip(Pattern{.name = "NewBest",
                                                 .stepsPerSecond = 14,
                                                 .tracks = {Track{.wave = Wave::Square,
                                                                  .duty = 0.25f,
                                                                  .steps = "G5 C6 E6 G6 - - .",
                                                                  .volume = 0.4f,
                                                                  .decay = 0.08f,
                                                                  .release = 0.05f}},
                                                 .peak = 0.5f});
  return clip;
}

}  // namespace Korvanta::Content::Sounds

namespace Korvanta::Content {

namespace {
// Only the address counts: together with the component's pointer it names the listener when adding
// and removing. The value is never read, and one key is enough because this component adds a
// single listener to each event.
const char kSoundListener = 0;

// On the audio source of the object tagged `tag`, which outlives the screen that asked.
void PlayOnTagged(Engine::World& world, const std::string& tag, const Engine::AudioClipPtr& clip) {
  // Looked up for each sound, so no pointer can go stale. If no object has the tag, or it has no
  // audio source, nothing is played and no error is raised.
  Engine::GameObject* holder = world.FindWithTag(tag);
  if (auto* source = holder ? holder->GetComponent<Engine::AudioSource>() : nullptr) source->PlayOneShot(clip, 1);
}
}  // namespace

void EventSounds::Play(const Engine::AudioClipPtr& clip) { PlayOnTagged(world(), soundSourceTag, clip); }

void EventSounds::Start() {
  // Every button of the scene is built by now, the store's cards and the chest room's picks
  // among them.
  auto [buttons, picks, cards] =
      world().FindObjectsOfTypes<Engine::Ui::Button, ::Canvases::Pick, ::Canvases::StoreItem>(true);
  for (auto* button : buttons) {
    button->onClick.AddListener(this, &kSoundListener, [this] { Play(Sounds::ButtonPress()); });
    buttons_.emplace_back(button);
  }
  for (auto* pick : picks) {
    pick->OnItemPicked.AddListener(this, &kSoundListener, [this] { Play(Sounds::ChestOpened()); });
    picks_.emplace_back(pick);
  }
  for (auto* card : cards) {
    card->OnItemUnlocked.AddListener(this, &kSoundListener, [this] { Play(Sounds::Purchase()); });
    cards_.emplace_back(card);
  }
  if (auto* store = world().FindObjectOfType<StoreManager>(true)) {
    store->OnItemBought.AddListener(this, &kSoundListener, [this](StoreItem*) { Play(Sounds::Purchase()); });
    store_ = store;
  }
  // The level bar filling on the game-over screen is where the player sees the level won.
  if (auto* screen = world().FindObjectOfType<::Canvases::GameOver>(true)) {
    screen->OnProgressFull.AddListener(this, &kSoundListener, [this] { Play(Sounds::LevelUp()); });
    gameOver_ = screen;
  }
}

void EventSounds::OnDestroy() {
  for (auto& b : buttons_)
    if (auto* button = b.get()) button->onClick.RemoveListener(this, &kSoundListener);
  for (auto& p : picks_)
    if (auto* pick = p.get()) pick->OnItemPicked.RemoveListener(this, &kSoundListener);
  for (auto& c : cards_)
    if (auto* card = c.get()) card->OnItemUnlocked.RemoveListener(this, &kSoundListener);
  if (auto* store = store_.get()) store->OnItemBought.RemoveListener(this, &kSoundListener);
  if (auto* screen = gameOver_.get()) screen->OnProgressFull.RemoveListener(this, &kSoundListener);
}

// Registered as a message in the header, so the name Live is what a sender refers to and has to
// change together with it. It plays through the tagged object's source, so the player needs no
// audio source for it.
void ReviveSound::Live() { PlayOnTagged(world(), soundSourceTag, Sounds::Revive()); }

}  // namespace Korvanta::Content
