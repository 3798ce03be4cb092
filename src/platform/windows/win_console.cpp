#include "platform/windows/win_console.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// mmsystem.h needs the types of windows.h.
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/console_cells/window_fit.h"
#include "platform/exit_status.h"

namespace flipline {

struct WinConsoleState {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE old_out = INVALID_HANDLE_VALUE;
  HANDLE buffer = INVALID_HANDLE_VALUE;
  DWORD old_in_mode = 0;
  CONSOLE_CURSOR_INFO old_cursor{};
  WORD old_attr = 0x07;
  ConsoleShape old_shape;  // the old buffer's size and window
  bool reshaped = false;   // the game grew them
  std::wstring old_title;
  bool titled = false;  // the game set the title
  bool timer = false;
  bool given_back = false;
  LARGE_INTEGER frequency{};
};

namespace {

// What the control handler, which runs on a thread of its own, hands the
// game: the stop, and an event that wakes a wait on the input.
std::atomic<int> g_stop{0};
HANDLE g_wake = nullptr;

BOOL WINAPI OnControl(DWORD type) {
  int sig = 0;
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: sig = kSignalInterrupt; break;
    case CTRL_CLOSE_EVENT: sig = kSignalHangUp; break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: sig = kSignalTerminate; break;
    default: return FALSE;
  }
  g_stop.store(sig);
  if (g_wake != nullptr) SetEvent(g_wake);
  if (sig != kSignalInterrupt) {
    // Returning ends the process at once: the game gives the console back,
    // prints its line and keeps its record while this thread waits, and its
    // own end ends this wait.
    Sleep(INFINITE);
  }
  return TRUE;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

// The buffer at least as large as the playfield and as the window (a buffer
// smaller than its window is refused).
void FitBuffer(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return;
  SHORT window_cols = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  SHORT window_rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  COORD want{std::max<SHORT>(static_cast<SHORT>(kScreenCols), window_cols),
             std::max<SHORT>(static_cast<SHORT>(kScreenRows), window_rows)};
  if (want.X != info.dwSize.X || want.Y != info.dwSize.Y) SetConsoleScreenBufferSize(buffer, want);
}

ConsoleShape ShapeOf(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return {
      info.dwSize.X, info.dwSize.Y, {info.srWindow.Left, info.srWindow.Top, info.srWindow.Right, info.srWindow.Bottom}};
}

std::optional<ConsoleShape> ShapeNow(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return std::nullopt;
  return ShapeOf(info);
}

// Takes a buffer and its window from one shape to the other; false when the
// console refuses a step.
bool Reshape(HANDLE buffer, const ConsoleShape& from, const ConsoleShape& to) {
  for (ShapeStep step : ShapeSteps(from, to)) {
    bool done = false;
    if (step == ShapeStep::kBuffer) {
      COORD size{static_cast<SHORT>(to.buffer_cols), static_cast<SHORT>(to.buffer_rows)};
      done = SetConsoleScreenBufferSize(buffer, size) != FALSE;
    } else {
      SMALL_RECT window{static_cast<SHORT>(to.window.left), static_cast<SHORT>(to.window.top),
                        static_cast<SHORT>(to.window.right), static_cast<SHORT>(to.window.bottom)};
      done = SetConsoleWindowInfo(buffer, TRUE, &window) != FALSE;
    }
    if (!done) return false;
  }
  return true;
}

// Grows a window smaller than the playfield, and its buffer as far as it
// must, where the console allows a window that large
// (GetLargestConsoleWindowSize: the screen's room in the console's font).
// True when something was set.
bool GrowWindow(HANDLE buffer) {
  std::optional<ConsoleShape> now = ShapeNow(buffer);
  if (!now) return false;
  COORD largest = GetLargestConsoleWindowSize(buffer);
  std::optional<ConsoleShape> grown = GrownShape(*now, largest.X, largest.Y, kScreenCols, kScreenRows);
  if (!grown) return false;
  if (!Reshape(buffer, *now, *grown)) {
    // Refused midway (Windows Terminal may refuse what the console host
    // takes): back to what it was.
    if (std::optional<ConsoleShape> at = ShapeNow(buffer)) Reshape(buffer, *at, *now);
  }
  return true;
}

void ClearBuffer(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(buffer, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(buffer, 0x07, cells, COORD{0, 0}, &done);
  SetConsoleCursorPosition(buffer, COORD{0, 0});
}

}  // namespace

WinConsole::WinConsole() : s_(new WinConsoleState) {
  s_->in = GetStdHandle(STD_INPUT_HANDLE);
  // The screen buffer active now, by a handle of its own: standard output
  // may be a handle that follows whichever buffer is active (wine's is).
  s_->old_out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (!GetConsoleMode(s_->in, &s_->old_in_mode) || !GetConsoleMode(s_->old_out, &mode)) {
    if (s_->old_out != INVALID_HANDLE_VALUE) CloseHandle(s_->old_out);
    delete s_;
    throw std::runtime_error("standard input and output must be a console");
  }
  GetConsoleCursorInfo(s_->old_out, &s_->old_cursor);
  CONSOLE_SCREEN_BUFFER_INFO info;
  bool old_info = GetConsoleScreenBufferInfo(s_->old_out, &info) != FALSE;
  if (old_info) s_->old_attr = info.wAttributes;
  s_->buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (s_->buffer == INVALID_HANDLE_VALUE) {
    delete s_;
    throw std::runtime_error("cannot make a console screen buffer");
  }
  // The shell's buffer and window grow first: its window is the one on the
  // screen now. The game's buffer is grown the same way below.
  if (old_info) {
    s_->old_shape = ShapeOf(info);
    s_->reshaped = GrowWindow(s_->old_out);
  }
  std::vector<wchar_t> title(32768);
  s_->old_title.assign(title.data(), GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size())));
  QueryPerformanceFrequency(&s_->frequency);
  g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_stop.store(0);
  SetConsoleCtrlHandler(OnControl, TRUE);
  // A 20 ms pause lasts 20 ms, not the default timer step's 31.
  s_->timer = timeBeginPeriod(1) == TIMERR_NOERROR;
  // Raw input: Ctrl-C comes as a key record; the window's size changes and
  // the focus come as records; no quick edit, which would hold the game
  // while text is selected.
  SetConsoleMode(s_->in, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleTextAttribute(s_->buffer, 0x07);
  FitBuffer(s_->buffer);
  GrowWindow(s_->buffer);
  CONSOLE_CURSOR_INFO hidden{1, FALSE};
  SetConsoleCursorInfo(s_->buffer, &hidden);
  SetConsoleActiveScreenBuffer(s_->buffer);
}

WinConsole::~WinConsole() {
  GiveBack("");
  if (s_->buffer != INVALID_HANDLE_VALUE) CloseHandle(s_->buffer);
  CloseHandle(s_->old_out);
  delete s_;
}

void WinConsole::GiveBack(const std::string& text) {
  if (!s_->given_back) {
    s_->given_back = true;
    SetConsoleActiveScreenBuffer(s_->old_out);
    if (s_->reshaped) {
      if (std::optional<ConsoleShape> now = ShapeNow(s_->old_out)) Reshape(s_->old_out, *now, s_->old_shape);
    }
    if (s_->titled) SetConsoleTitleW(s_->old_title.c_str());
    SetConsoleCursorInfo(s_->old_out, &s_->old_cursor);
    SetConsoleTextAttribute(s_->old_out, s_->old_attr);
    // With the extended flags, so that quick edit comes back as it was.
    SetConsoleMode(s_->in, s_->old_in_mode | ENABLE_EXTENDED_FLAGS);
    // Keys typed during the game are not the shell's.
    FlushConsoleInputBuffer(s_->in);
    if (s_->timer) timeEndPeriod(1);
    s_->timer = false;
  }
  if (text.empty()) return;
  std::wstring w = Wide(text);
  DWORD written = 0;
  if (!WriteConsoleW(s_->old_out, w.data(), static_cast<DWORD>(w.size()), &written, nullptr)) {
    WriteConsoleText(text);
  }
}

GlyphWidths WinConsole::ProbeWidths() {
  GlyphWidths widths;
  for (const GlyphFamily& f : GlyphFamilies()) {
    SetConsoleCursorPosition(s_->buffer, COORD{0, 0});
    wchar_t probe = static_cast<wchar_t>(f.probe);
    DWORD written = 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!WriteConsoleW(s_->buffer, &probe, 1, &written, nullptr)) continue;
    if (!GetConsoleScreenBufferInfo(s_->buffer, &info)) continue;
    int columns = info.dwCursorPosition.Y == 0 ? info.dwCursorPosition.X : 0;
    if (columns == 1 || columns == 2) widths.Set(f.probe, columns);
  }
  ClearBuffer(s_->buffer);
  return widths;
}

bool WinConsole::Draw(const ConsoleFrame& frame, const std::vector<CellSpan>& spans) {
  std::vector<CHAR_INFO> row;
  for (const CellSpan& span : spans) {
    row.clear();
    for (int c = span.left; c <= span.right; ++c) {
      const ConsoleCell& cell = frame[static_cast<std::size_t>(span.row) * kScreenCols + c];
      CHAR_INFO ci{};
      ci.Char.UnicodeChar = static_cast<WCHAR>(cell.ch);
      ci.Attributes = cell.attr;
      row.push_back(ci);
    }
    SMALL_RECT rect{static_cast<SHORT>(span.left), static_cast<SHORT>(span.row), static_cast<SHORT>(span.right),
                    static_cast<SHORT>(span.row)};
    COORD size{static_cast<SHORT>(row.size()), 1};
    if (!WriteConsoleOutputW(s_->buffer, row.data(), size, COORD{0, 0}, &rect)) return false;
  }
  return true;
}

bool WinConsole::Read(int timeout_ms, std::vector<ConsoleInput>& out) {
  HANDLE handles[2] = {s_->in, g_wake};
  DWORD r = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(std::max(timeout_ms, 0)));
  if (r == WAIT_FAILED) return false;
  if (r != WAIT_OBJECT_0) return true;
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(s_->in, &waiting)) return false;
  if (waiting == 0) return true;
  INPUT_RECORD records[64];
  DWORD n = 0;
  if (!ReadConsoleInputW(s_->in, records, std::min<DWORD>(waiting, 64), &n)) return false;
  for (DWORD i = 0; i < n; ++i) {
    const INPUT_RECORD& rec = records[i];
    ConsoleInput in;
    switch (rec.EventType) {
      case KEY_EVENT: {
        const KEY_EVENT_RECORD& k = rec.Event.KeyEvent;
        in.type = ConsoleInput::kKey;
        in.key = {k.bKeyDown != FALSE, k.wRepeatCount, k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar),
                  k.dwControlKeyState};
        break;
      }
      case FOCUS_EVENT:
        if (rec.Event.FocusEvent.bSetFocus) continue;
        in.type = ConsoleInput::kFocusLost;
        break;
      case WINDOW_BUFFER_SIZE_EVENT: in.type = ConsoleInput::kResized; break;
      default: continue;
    }
    out.push_back(in);
  }
  return true;
}

TermSize WinConsole::Size() {
  FitBuffer(s_->buffer);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(s_->buffer, &info)) return {};
  return {info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1};
}

void WinConsole::SetTitle(const std::string& text) {
  s_->titled = true;
  SetConsoleTitleW(Wide(text).c_str());
}

int WinConsole::TakeStop() { return g_stop.exchange(0); }

long long WinConsole::NowMs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<long long>(now.QuadPart / (s_->frequency.QuadPart / 1000));
}

void WriteConsoleText(const std::string& text) {
  if (text.empty()) return;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  std::wstring w = Wide(text);
  DWORD written = 0;
  if (GetConsoleMode(out, &mode) && WriteConsoleW(out, w.data(), static_cast<DWORD>(w.size()), &written, nullptr)) {
    return;
  }
  std::fputs(text.c_str(), stderr);
}

}  // namespace flipline
