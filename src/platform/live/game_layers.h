// What a live game (session.h) wraps around its device, the same on the
// terminal, the Windows console and the browser: the outputs of --record and
// --trace-file, the layers that trace, record and tally the game over the
// device's Io, and at the end the game's result, whether it is kept, and
// the outputs closed.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/live/live_io.h"
#include "platform/live/outputs.h"
#include "platform/live/play_options.h"
#include "platform/scores/game_result.h"
#include "platform/scores/tally.h"
#include "platform/script/key_recorder.h"
#include "platform/script/trace.h"

namespace flipline {

struct Game;

// The options a recording of the game keeps in its '# args:' line, so that
// its replay starts and looks as the game did: the language, the pace where
// it was not the game's own, the sets.
std::vector<std::string> RecordedArgs(const PlayOptions& opts);

// The live adapter's options of a game started with opts, its keys from
// replay (the recording of --replay or --demo) where there is one.
LiveIoOptions LiveOptionsOf(const PlayOptions& opts, Io* replay);

class GameLayers {
 public:
  // opts stays the caller's.
  explicit GameLayers(const PlayOptions& opts) : opts_(opts) {}

  // Opens the outputs asked for and writes the recording's head, before the
  // device is taken: a file that takes nothing is found out while the shell
  // still has the terminal. scores_file is the scores file of the best games, which
  // no output may overwrite. False with the message in error.
  bool Open(const std::string& scores_file, std::string& error);
  // The trace file, where one was asked for.
  OutputFile* trace() const { return outputs_.trace.get(); }

  // Puts the trace, the recording and the tally over device, each over the
  // one below, and makes the top one the game's Io.
  void Stack(Io& device, Game& g);

  // The result of the game as it ended: the deaths and the time as the
  // tally counted them, the date now.
  GameResult Result(const Game& g, Outcome outcome, int sig);
  // Whether the game goes into the best games, `ticks` ticks
  // played. A replay only watches a game played before, a game without its
  // pauses is only measured, a game started with --set began where its sets
  // put it (a later wave, more hit points) and did not get there by play,
  // and a game that never ticked was not played.
  bool Kept(Outcome outcome, long ticks) const;
  // Ends the recording of a game that stopped with `ticks` ticks done; a
  // game won needs no end line: the replay ends at the victory.
  void EndRecording(Outcome outcome, long ticks);
  // Closes the outputs; adds what could not be written to messages. True
  // when every output was written whole.
  bool Close(std::string& messages);

 private:
  const PlayOptions& opts_;
  Outputs outputs_;
  std::optional<KeyRecorder> recorder_;
  std::optional<TracingIo> tracing_;
  std::optional<RecordingIo> recording_;
  std::optional<TallyingIo> tally_;
};

}  // namespace flipline
