/*
 * Serves the Windows console as the device a live session plays on. Taking the console also
 * measures how wide it draws each glyph family, and those widths feed both the description line
 * and the ConsoleIo the game runs through. The console made there is used again to give the screen
 * back with the summary line. While a session is watched, crash handlers reach it through a
 * file-wide pointer and finish it.
 */
#include "platform/windows/console_device.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/exit_status.h"
#include "platform/live/session.h"
#include "platform/windows/score_store.h"

namespace flipline {

namespace {

// The game to finish on a crash, while one plays.
LiveSession* g_session = nullptr;

// After the session is finished, the search for another handler goes on, so the crash still ends
// the process as it would have.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  if (g_session != nullptr) g_session->CrashWayOut();
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate() {
  if (g_session != nullptr) g_session->CrashWayOut();
  std::abort();
}

std::string DescribeConsole(const GlyphWidths& widths) {
  std::string s = "# console widths=";
  bool first = true;
  for (const GlyphFamily& f : GlyphFamilies()) {
    if (!first) s += ',';
    first = false;
    AppendUtf8(s, f.probe);
    int w = widths.Of(f.probe);
    // A width of 0 is written as "?"; the pairs are probe:width, joined by commas.
    s += ":" + (w == 0 ? std::string("?") : std::to_string(w));
  }
  return s;
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  HANDLE handle = GetStdHandle(which);
  // A redirected file or pipe fails GetConsoleMode, so only a real console passes.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

std::string ConsoleDevice::ScoresFile(const std::string& dir) {
  // An empty folder gives an empty path: no record file.
  return dir.empty() ? std::string() : ScoreStore(dir).path();
}

std::optional<NotTaken> ConsoleDevice::Take() {
  try {
    console_.emplace();
  } catch (const std::runtime_error& e) {
    // The WinConsole constructor reports a console it cannot take by throwing; its text becomes
    // the refusal message, with status kStatusUsage.
    return NotTaken{.status = kStatusUsage, .message = e.what(), .close_outputs = true};
  }
  widths_ = console_->ProbeWidths();
  return std::nullopt;
}

std::string ConsoleDevice::Description() { return DescribeConsole(widths_); }

LiveIo& ConsoleDevice::MakeIo(const Screen& screen, const LiveIoOptions& options) {
  return io_.emplace(*console_, screen, widths_, options);
}

void ConsoleDevice::Watch(LiveSession* session) {
  g_session = session;
  // A null session only clears the pointer; handlers installed earlier stay but then do nothing.
  if (session == nullptr) return;
  SetUnhandledExceptionFilter(OnCrash);
  std::set_terminate(OnTerminate);
}

void ConsoleDevice::GiveBack(const Game& g, const std::string& summary) {
  (void)g;
  console_->GiveBack(summary + "\r\n");
}

void ConsoleDevice::Keep(const std::string& dir, const GameResult& game, std::string& messages) {
  ScoreStore(dir).Add(game, messages);
}

void ConsoleDevice::Say(const std::string& messages) { std::fputs(messages.c_str(), stderr); }

bool StdioIsTerminal() { return IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE); }

int PlayInTerminal(PlayOptions opts) {
  ConsoleDevice console;
  return PlayLive(std::move(opts), console);
}

}  // namespace flipline
