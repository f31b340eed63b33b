// The one music player: a waveform-audio piece at a time, looping or played
// once, over the platform's wave-audio service.
//
// The entry function owns it for the run and hands its address to the engine
// (EngineContext and ScenarioState carry it), so each engine in a process has
// its own. Its exit-time close runs when the owner lets it go.
#pragma once

#include <cstdint>
#include <string>

namespace rk {

class Platform;
struct EngineContext;

class MusicPlayer {
 public:
  explicit MusicPlayer(Platform* platform) : platform_(platform) {}
  ~MusicPlayer() { closeAtExit(); }
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Opens and starts a piece; returns 1 on success and while music is off,
  // 0 when opening or starting failed or the quit message arrived.
  int play(EngineContext& context, const char* name, int32_t loopFlag);
  // Closes the open piece.
  void close(EngineContext& context);
  // The end of a piece that was played with notification.
  void onNotify(EngineContext& context, uint32_t device);
  // Shows the error under the caption title + suffix and switches music off for good.
  void reportError(EngineContext& context, uint32_t code, const char* captionSuffix);
  void closeAtExit();

  // The menu's Music ON and OFF. Chosen while the player is in the middle of
  // an operation (its pump, its message box), the choice is carried out once
  // that operation has returned.
  void switchOn(EngineContext& context);
  void switchOff(EngineContext& context);

  int32_t loop = 0;
  int32_t isOpen = 0;
  uint32_t deviceId = 0;
  int32_t enabled = 1;
  // The file of the piece last asked for, for the messages about it.
  std::string pieceName;

 private:
  enum class Switch { None, On, Off };
  class Busy;
  void runDeferredSwitch(EngineContext& context);

  Platform* platform_ = nullptr;
  int busy_ = 0;
  Switch deferred_ = Switch::None;
};

}  // namespace rk
