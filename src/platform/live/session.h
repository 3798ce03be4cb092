// One live game on a front end's device (device.h), from its options to its
// end, the same for the terminal, the Windows console and the browser page:
// the game started with its texts and sets, the outputs opened, the device
// taken, the layers stacked over the device's Io, the game run, and every
// way out finished alike (the device given back with the game's line, the
// recording ended, the outputs closed, the game kept, the messages said).
#pragma once
#include <memory>
#include <optional>

#include "platform/live/device.h"
#include "platform/live/game_layers.h"
#include "platform/live/play_options.h"
#include "platform/script/replaying_io.h"

namespace flipline {

class LiveSession {
 public:
  LiveSession(PlayOptions opts, Device& device);
  ~LiveSession();
  LiveSession(const LiveSession&) = delete;
  LiveSession& operator=(const LiveSession&) = delete;

  // Plays the game; returns the exit status. Each step before the game
  // plays may end it: a device that cannot play, a set that cannot be
  // applied, an output that cannot be opened (kStatusUsage, before the
  // device is touched), a device that cannot be taken (its status). Then
  // the game's end: kStatusOk for a game won or ended at its tick, the
  // RunStopped status of a stop (130 for Ctrl-C), kStatusFailed for an
  // error; kStatusOutputFailed instead of kStatusOk when an output was not
  // written whole. A game played (not a replay, nor one started with --set
  // or --no-sleep) is kept when opts.scores_dir is not empty.
  int Play();
  // For a crash while the game plays: the game finished as one ended by an
  // error (its line shown, not kept), once.
  void CrashWayOut();

 private:
  std::optional<int> StartTheGame();
  std::optional<int> OpenTheOutputs();
  std::optional<int> TakeTheDevice();
  int PlayToTheEnd();
  bool Finish(Outcome outcome, int sig);

  PlayOptions opts_;
  Device& device_;
  std::optional<ReplayingIo> replay_;
  std::unique_ptr<Game> game_;
  GameLayers layers_{opts_};
  LiveIo* io_ = nullptr;
  bool finished_ = false;
};

// A LiveSession's Play.
int PlayLive(PlayOptions opts, Device& device);

}  // namespace flipline
