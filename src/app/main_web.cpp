// flipline in a browser page (WebAssembly): no main; the page's script
// calls these with emscripten's ccall. A game runs through the command
// line's flow (main.cpp) as in a terminal, the page's terminal in the
// terminal's place; it pauses by yielding to the page (Asyncify), so
// flipline_run returns a promise to the page.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/platform.h"
#include "platform/file_reading.h"
#include "platform/web/browser_scores.h"
#include "platform/web/page_device.h"

namespace flipline {

namespace {

// The last game's recording, in the module's own file system.
constexpr const char* kRecordingFile = "/last.keys";
constexpr std::size_t kMostRecording = 64u << 20;

WebGameEnd last_end;
std::string answer;  // what the last call that returns text returned

bool Has(const std::vector<std::string>& words, const char* word) {
  for (const std::string& w : words) {
    if (w == word) return true;
  }
  return false;
}

}  // namespace

bool StdioIsTerminal() { return true; }

// The page gives --lang from the browser's languages where its address
// names none.
Language SystemLanguage() { return Language::kZh; }

std::string NoSeedHint() { return "add a line '# seed N' to it (N a whole number from 0 to 4294967295)"; }

int ShowTheScores(std::FILE* out, std::FILE* err) { return ShowLoaded(BrowserScores(), BrowserScoresName(), out, err); }

bool KeptGamesFolder(std::string& dir, std::string& error) {
  (void)error;
  dir = kScoresKey;
  return true;
}

int PlayInTerminal(PlayOptions opts) {
  // The page takes --lang and --speed in its address.
  opts.option_form = OptionForm::kPageAddress;
  return PlayInBrowser(std::move(opts), last_end);
}

}  // namespace flipline

extern "C" {

// Plays one game to its end; args are the command line's words, one a
// line. A game the player plays (not a replay, not the demo, not one
// started with --set) is recorded for flipline_recording.
EMSCRIPTEN_KEEPALIVE int flipline_run(const char* args) {
  std::vector<std::string> words;
  std::string line;
  for (const char* p = args; *p != '\0'; ++p) {
    if (*p == '\n') {
      words.push_back(line);
      line.clear();
    } else {
      line += *p;
    }
  }
  if (!line.empty()) words.push_back(line);
  std::remove(flipline::kRecordingFile);
  flipline::last_end = {};
  // A game started with --set is not recorded: a recording keeps only the
  // seed and the keys, and such a game is not kept either.
  bool played = !flipline::Has(words, "--replay") && !flipline::Has(words, "--demo") &&
                !flipline::Has(words, "--set") && !flipline::Has(words, "--record");
  if (played) {
    words.push_back("--record");
    words.push_back(flipline::kRecordingFile);
  }
  return flipline::RunFlipline(words);
}

// The screen at the end of the last game, as --print screen shows it.
EMSCRIPTEN_KEEPALIVE const char* flipline_screen_text() { return flipline::last_end.screen.c_str(); }

// The line a terminal prints after the last game.
EMSCRIPTEN_KEEPALIVE const char* flipline_summary() { return flipline::last_end.summary.c_str(); }

// The key script of the last game played; empty after a replay, the demo
// or a game started with --set.
EMSCRIPTEN_KEEPALIVE const char* flipline_recording() {
  std::string why;
  flipline::answer.clear();
  if (flipline::ReadFileText(flipline::kRecordingFile, flipline::kMostRecording, "recording", flipline::answer, why) !=
      flipline::FileRead::kRead) {
    flipline::answer.clear();
  }
  return flipline::answer.c_str();
}

// The best games kept in this browser, as flipline --scores shows them.
EMSCRIPTEN_KEEPALIVE const char* flipline_scores() {
  flipline::answer = flipline::BrowserScoresText();
  return flipline::answer.c_str();
}

}  // extern "C"
