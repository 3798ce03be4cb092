// Pseudo-terminals for tests of the real terminal: a pty pair whose master
// side the test holds, a child process (the flipline binary, or a function of
// the test) with the slave as its terminal, and a small model of what the
// bytes written to the terminal leave it in.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace flipline::testing {

inline long long MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// How long a test waits for something that must come (a child's start or
// end, a frame, a tick): long enough for a machine busy with other work, so
// that only something that never comes fails the test.
constexpr int kPatientMs = 30000;

// A terminal's settings in the form of `stty -g`, to compare and to show.
inline std::string Settings(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return std::string("(unreadable: ") + std::strerror(errno) + ")";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%x:%x:%x:%x", static_cast<unsigned>(t.c_iflag), static_cast<unsigned>(t.c_oflag),
                static_cast<unsigned>(t.c_cflag), static_cast<unsigned>(t.c_lflag));
  std::string s = buf;
  for (cc_t c : t.c_cc) {
    std::snprintf(buf, sizeof buf, ":%x", static_cast<unsigned>(c));
    s += buf;
  }
  return s;
}

// Bytes as text, control bytes escaped, for failure messages.
inline std::string Visible(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      s += "\\e";
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      s += buf;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

// One pty pair. The test keeps both sides open; the child gets the slave.
class Pty {
 public:
  explicit Pty(int rows = 45, int cols = 80) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name == nullptr) return;
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int master() const { return master_; }
  int slave() const { return slave_; }
  // The terminal goes away: the slave side is hung up.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// What the bytes written to a terminal leave it in: the cursor shown or
// hidden, the colours reset or not, the kitty keyboard flags pushed, and the
// alternate screen or the shell's.
struct TerminalState {
  bool cursor_visible = true;
  bool colours_reset = true;
  int kitty_pushed = 0;
  int kitty_pushes = 0;  // over the whole run
  bool alternate = false;
  int alternate_entries = 0;  // over the whole run
  bool synchronized = false;  // inside a synchronized update (DEC mode 2026)
  int titles_pushed = 0;      // on xterm's title stack (CSI 22 t, CSI 23 t)
  int title_pushes = 0;       // over the whole run

  void Feed(std::string_view bytes) {
    for (char ch : bytes) Byte(static_cast<unsigned char>(ch));
  }

  std::string Describe() const {
    return std::string("cursor ") + (cursor_visible ? "shown" : "hidden") + ", colours " +
           (colours_reset ? "reset" : "set") + ", kitty flags pushed " + std::to_string(kitty_pushed) + ", " +
           (alternate ? "the alternate screen" : "the shell's screen") +
           (synchronized ? ", a synchronized update left open" : "") +
           (titles_pushed != 0 ? ", titles pushed " + std::to_string(titles_pushed) : "");
  }

 private:
  void Byte(unsigned char c) {
    if (c == 0x18 || c == 0x1a) {  // CAN and SUB end a sequence
      state_ = kGround;
      return;
    }
    switch (state_) {
      case kGround:
        if (c == 0x1b) state_ = kEscape;
        return;
      case kEscape:
        if (c == '[') {
          state_ = kCsi;
          params_.clear();
        } else {
          state_ = c == 0x1b ? kEscape : kGround;
        }
        return;
      case kCsi:
        if (c >= 0x20 && c <= 0x3f) {
          params_ += static_cast<char>(c);
        } else {
          state_ = kGround;
          if (c >= 0x40 && c <= 0x7e) Csi(static_cast<char>(c));
        }
        return;
    }
  }

  void Csi(char final) {
    if (params_ == "?25" && (final == 'h' || final == 'l')) cursor_visible = final == 'h';
    if (params_ == "?2026" && (final == 'h' || final == 'l')) synchronized = final == 'h';
    if (params_ == "?1049" && (final == 'h' || final == 'l')) {
      alternate = final == 'h';
      if (alternate) ++alternate_entries;
    }
    if (final == 'u' && !params_.empty() && params_[0] == '>') {
      ++kitty_pushed;
      ++kitty_pushes;
    }
    if (final == 'u' && !params_.empty() && params_[0] == '<') {
      int n = params_.size() > 1 ? std::atoi(params_.c_str() + 1) : 1;
      kitty_pushed = std::max(0, kitty_pushed - std::max(n, 1));
    }
    if (final == 't' && (params_ == "22;0" || params_ == "22")) {
      ++titles_pushed;
      ++title_pushes;
    }
    if (final == 't' && (params_ == "23;0" || params_ == "23")) titles_pushed = std::max(0, titles_pushed - 1);
    if (final == 'm') {
      // Each parameter either resets (0 or empty) or sets something.
      std::stringstream ss(params_);
      std::string p;
      bool any = false;
      while (std::getline(ss, p, ';')) {
        any = true;
        colours_reset = p.empty() || std::atoi(p.c_str()) == 0;
      }
      if (!any) colours_reset = true;
    }
  }

  enum { kGround, kEscape, kCsi } state_ = kGround;
  std::string params_;
};

// The master side played as a terminal emulator: keeps what the program
// writes, answers the start-up questions, and types what the test queues.
// The program's output may come from another pty than the one its input
// goes to.
class TerminalSide {
 public:
  struct Options {
    // Answers the keyboard flags query, as a terminal that speaks the kitty
    // keyboard protocol does.
    bool kitty = false;
    // Answers the start-up questions at all.
    bool answers = true;
    // Reports synchronized output (DEC mode 2026), so that every frame comes
    // between its begin and end sequences.
    bool sync = false;
    // Presses Enter after the answers, as a player would at the start page
    // of a game played from the keyboard: the game's ticks begin.
    bool start = false;
  };
  TerminalSide(int master, Options opts) : TerminalSide(master, master, opts) {}
  TerminalSide(int output_master, int input_master, Options opts)
      : out_(output_master), in_(input_master), opts_(opts) {}

  void Type(std::string_view bytes) { pending_ += bytes; }
  std::size_t pending() const { return pending_.size(); }
  std::size_t typed() const { return typed_; }
  const std::string& output() const { return output_; }
  const TerminalState& state() const { return state_; }
  bool Saw(std::string_view bytes) const { return output_.find(bytes) != std::string::npos; }
  bool EndsWith(std::string_view bytes) const {
    return output_.size() >= bytes.size() && output_.compare(output_.size() - bytes.size(), bytes.size(), bytes) == 0;
  }
  // A terminal that stops taking output (a stalled connection).
  void StopReading(bool stop) { reading_ = !stop; }
  // The side is gone: nothing more is read or typed.
  void Detach() { out_ = in_ = -1; }
  // Its input side is gone: nothing more is typed.
  void DetachInput() { in_ = -1; }

  // Reads and types for ms.
  void Pump(int ms) {
    long long until = MonotonicMs() + ms;
    for (;;) {
      long long left = std::max(0LL, until - MonotonicMs());
      pollfd p[2] = {{reading_ ? out_ : -1, POLLIN, 0}, {pending_.empty() ? -1 : in_, POLLOUT, 0}};
      int ready = poll(p, 2, static_cast<int>(std::min<long long>(left, 20)));
      if (ready > 0 && (p[0].revents & POLLIN)) {
        char buf[65536];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n > 0) Output(std::string_view(buf, static_cast<std::size_t>(n)));
      }
      if (ready > 0 && (p[1].revents & POLLOUT) && !pending_.empty()) {
        ssize_t n = write(in_, pending_.data(), std::min<std::size_t>(pending_.size(), 4096));
        if (n > 0) {
          pending_.erase(0, static_cast<std::size_t>(n));
          typed_ += static_cast<std::size_t>(n);
        }
      }
      if (MonotonicMs() >= until) return;
    }
  }

  // Pumps until pred holds or ms pass; whether it held.
  bool PumpUntil(int ms, const std::function<bool()>& pred) {
    long long until = MonotonicMs() + ms;
    while (!pred()) {
      if (MonotonicMs() >= until) return false;
      Pump(20);
    }
    return true;
  }

  // Once the program has ended: pumps until all it wrote has come through,
  // however long the kernel takes to pass it on (a busy machine may take
  // long). The test writes a mark into the same terminal after the end; a
  // terminal passes bytes on in order, so everything before the mark is
  // here when the mark is. The mark is not kept. False if it does not come
  // within ms.
  bool PumpToTheEnd(int ms) {
    static constexpr std::string_view kMark = "<flipline test: the end of the output>";
    const char* name = out_ >= 0 ? ptsname(out_) : nullptr;
    int fd = name == nullptr ? -1 : open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::string_view left = kMark;
    std::size_t from = output_.size();
    bool came = PumpUntil(ms, [&] {
      if (!left.empty()) {
        ssize_t n = write(fd, left.data(), left.size());
        if (n > 0) left.remove_prefix(static_cast<std::size_t>(n));
      }
      return left.empty() && output_.find(kMark, from) != std::string::npos;
    });
    close(fd);
    if (came) output_.erase(output_.find(kMark, from), kMark.size());
    return came;
  }

 private:
  void Output(std::string_view bytes) {
    output_ += bytes;
    state_.Feed(bytes);
    // The start-up questions end with the device attributes query.
    // Every probe glyph is measured two columns wide, as a CJK-configured
    // terminal draws them: the game then writes text as it is, unpadded.
    if (opts_.answers && !answered_ && output_.find("\x1b[c") != std::string::npos) {
      answered_ = true;
      std::string reply = opts_.kitty ? "\x1b[?0u" : "";
      if (opts_.sync) reply += "\x1b[?2026;2$y";
      for (std::size_t at = output_.find("\x1b[6n"); at != std::string::npos; at = output_.find("\x1b[6n", at + 1)) {
        reply += "\x1b[1;3R";
      }
      pending_.insert(0, reply + "\x1b[?62;22c" + (opts_.start ? "\r" : ""));
    }
  }

  int out_;
  int in_;
  Options opts_;
  bool reading_ = true;
  bool answered_ = false;
  std::string output_;
  std::string pending_;
  std::size_t typed_ = 0;
  TerminalState state_;
};

// How a child process ended, and the processor time it used.
struct Ended {
  bool exited = false;
  int status = -1;  // exit status, or the signal that ended it
  double cpu_seconds = 0;
  std::string Describe() const {
    return exited ? "exit status " + std::to_string(status) : "signal " + std::to_string(status);
  }
  bool ExitedWith(int s) const { return exited && status == s; }
  bool KilledBy(int sig) const { return !exited && status == sig; }
};

// Processor time a live process has used so far, in seconds.
inline double CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return 0;
  std::istringstream rest(stat.substr(paren + 2));
  std::string field;
  // Fields 3 to 13, then utime and stime (14 and 15).
  for (int i = 3; i <= 13; ++i) rest >> field;
  double utime = 0, stime = 0;
  rest >> utime >> stime;
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits up to ms for the child to end, pumping the terminal side meanwhile if
// one is given; std::nullopt if it is still there (it is then killed).
inline std::optional<Ended> WaitForEnd(pid_t pid, int ms, TerminalSide* side = nullptr) {
  long long until = MonotonicMs() + ms;
  for (;;) {
    int status = 0;
    rusage ru{};
    pid_t got = wait4(pid, &status, WNOHANG, &ru);
    if (got == pid) {
      Ended e;
      e.exited = WIFEXITED(status);
      e.status = e.exited ? WEXITSTATUS(status) : WTERMSIG(status);
      e.cpu_seconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                      static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
      return e;
    }
    if (MonotonicMs() >= until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    if (side != nullptr) {
      side->Pump(10);
    } else {
      SleepMs(10);
    }
  }
}

// Runs fn in a child process whose standard input and output are in_fd and
// out_fd; the child ends with fn's result as its status (3 if it throws).
inline pid_t RunInChild(int in_fd, int out_fd, const std::function<int()>& fn) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  dup2(in_fd, STDIN_FILENO);
  dup2(out_fd, STDOUT_FILENO);
  int status = 3;
  try {
    status = fn();
  } catch (...) {
  }
  _exit(status);
}

// Everything still to come from fd (a pipe from a child), until its end.
inline std::string ReadToEnd(int fd) {
  std::string s;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return s;
    s.append(buf, static_cast<std::size_t>(n));
  }
}

// The bytes of a file; empty if there is none.
inline std::string FileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A child's standard error: give writer() to the spawn, then Read() once the
// child has ended.
class ErrorPipe {
 public:
  ErrorPipe() {
    if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~ErrorPipe() {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  ErrorPipe(const ErrorPipe&) = delete;
  ErrorPipe& operator=(const ErrorPipe&) = delete;
  bool ok() const { return fds_[0] >= 0; }
  int writer() const { return fds_[1]; }
  // What the child wrote: the test's writing end is closed first, so that
  // the read ends with the child's.
  std::string Read() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
    return ReadToEnd(fds_[0]);
  }

 private:
  int fds_[2];
};

// A directory of the test's own, removed with what is in it.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/flipline-pty.XXXXXX";
    if (mkdtemp(tmpl) != nullptr) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Where the games spawned by the tests keep their record of best games
// (XDG_STATE_HOME): a directory of the test run's own, never the home's.
inline const std::string& TestStateHome() {
  static const TempDir dir;
  return dir.path();
}

struct SpawnOptions {
  // The child leads a session of its own; with controlling_terminal, the
  // input pty becomes its controlling terminal (Ctrl-C, hang-up signals).
  bool controlling_terminal = false;
  int err_fd = -1;                 // standard error; /dev/null if -1
  bool close_err = false;          // standard error closed instead
  std::string state_home;          // XDG_STATE_HOME; TestStateHome() if empty
  std::vector<std::string> env;    // NAME=VALUE, set after the above
  long long file_size_limit = -1;  // RLIMIT_FSIZE in bytes; -1: as it is
};

// Whether a game started with args shows the start page first: one played
// from the keyboard, not a replay, the demo, nor a run to a tick.
inline bool PlayedFromTheKeyboard(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    for (const char* not_played : {"--replay", "--demo", "--ticks", "--freeze-at", "--no-sleep"}) {
      if (a == not_played || a.rfind(std::string(not_played) + "=", 0) == 0) return false;
    }
  }
  return true;
}

// Starts the flipline binary with in_fd and out_fd as its terminal; out_fd
// -1: standard output closed.
inline pid_t SpawnGame(const std::vector<std::string>& args, int in_fd, int out_fd, SpawnOptions opts = {}) {
  std::vector<std::string> all{FLIPLINE_BIN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::string state_home = opts.state_home.empty() ? TestStateHome() : opts.state_home;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid != 0) {
    close(null_fd);
    return pid;
  }
  setsid();
  if (opts.controlling_terminal) ioctl(in_fd, TIOCSCTTY, 0);
  dup2(in_fd, STDIN_FILENO);
  if (out_fd >= 0) {
    dup2(out_fd, STDOUT_FILENO);
  } else {
    close(STDOUT_FILENO);
  }
  if (opts.close_err) {
    close(STDERR_FILENO);
  } else {
    dup2(opts.err_fd >= 0 ? opts.err_fd : null_fd, STDERR_FILENO);
  }
  if (opts.file_size_limit >= 0) {
    rlimit limit{static_cast<rlim_t>(opts.file_size_limit), static_cast<rlim_t>(opts.file_size_limit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Signals as a shell would leave them for a program it starts.
  for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("XDG_STATE_HOME", state_home.c_str(), 1);
  for (std::string& e : opts.env) putenv(e.data());
  execv(argv[0], argv.data());
  _exit(127);
}

// Whether process pid is stopped (by SIGSTOP or SIGTSTP).
inline bool Stopped(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && (stat[paren + 2] == 'T' || stat[paren + 2] == 't');
}

// The system call process pid waits in, with its arguments (the number
// first), or nothing while it runs or when the kernel does not tell.
inline std::vector<long long> WaitingIn(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  std::vector<long long> call;
  std::string word;
  while (f >> word) {
    if (word == "running") return {};
    call.push_back(static_cast<long long>(std::strtoull(word.c_str(), nullptr, 0)));
  }
  if (!call.empty() && call[0] < 0) return {};  // blocked, but in no system call
  return call;
}

// Whether process pid waits in a write to its standard output: a terminal
// that takes nothing keeps it there until a signal comes.
inline bool WaitsInAWriteToItsOutput(pid_t pid) {
  std::vector<long long> call = WaitingIn(pid);
  return call.size() >= 2 && call[0] == SYS_write && call[1] == STDOUT_FILENO;
}

// The last tick of a --trace-file (0 before the first).
inline long LastTick(const std::string& trace_path) {
  std::ifstream f(trace_path);
  std::string line;
  long last = 0;
  while (std::getline(f, line)) {
    if (line.rfind("tick=", 0) == 0) last = std::atol(line.c_str() + 5);
  }
  return last;
}

}  // namespace flipline::testing
