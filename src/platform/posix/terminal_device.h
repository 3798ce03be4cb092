// The POSIX terminal as a live game's device (live/device.h): the tty on
// standard input and output taken in raw mode, asked what it can do, given
// back with the game's line, and the best games in their folder.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/live/device.h"
#include "platform/live/play_options.h"
#include "platform/posix/iconv_converter.h"
#include "platform/posix/tty.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/traits.h"

namespace flipline {

class TerminalDevice : public Device {
 public:
  // The locale's charset read, GBK's converter made where it is GBK.
  TerminalDevice();

  // A TERM whose terminal cannot place its cursor.
  std::string CannotPlay() override;
  std::string ScoresFile(const std::string& dir) override;
  // The tty taken and asked (the traits, the title); not taken when its
  // settings cannot be read or changed, or when it goes while it is asked.
  std::optional<NotTaken> Take() override;
  std::string Description() override;
  LiveIo& MakeIo(const Screen& screen, const LiveIoOptions& options) override;
  void GiveBack(const Game& g, const std::string& summary) override;
  void Keep(const std::string& dir, const GameResult& game, std::string& messages) override;
  // Through WriteMessage: a stalled terminal cannot keep the game from
  // ending.
  void Say(const std::string& messages) override;
  // A signal ends the process by that signal, with its default action; a
  // terminal gone while it was asked, by the hang-up that came with it.
  void EndedBy(int sig) override;

 private:
  const TextEncoder::Charset charset_;
  std::unique_ptr<IconvConverter> converter_;
  TextEncoder encoder_;
  std::optional<Tty> tty_;
  TerminalTraits traits_;
  TerminalIoOptions io_opts_;
  std::optional<TerminalIo> io_;
  bool gone_while_asked_ = false;
};

// Returns the exit status; standard input and output must be terminals.
// An interrupt or a terminating signal ends the process by that signal once
// the terminal is back as it was. Every way out but a crash prints one line
// on what the game came to; a game played (not a replay, nor one started
// with --set or --no-sleep) is then kept in the record of scores_dir.
int PlayInTerminal(PlayOptions opts);

}  // namespace flipline
