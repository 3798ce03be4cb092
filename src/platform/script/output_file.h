// A file the game writes while it plays (--record, --trace-file, the
// headless runner's standard output): every write, flush and close is
// checked. The first failure is kept with its reason and nothing more is
// written after it, so that the message given once the terminal is back
// says what went wrong first.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace flipline {

// Flushes f: 0 when all that was written to it went out, else why not (an
// errno; EIO where an earlier write failed without saying why).
int FlushError(std::FILE* f);

class OutputFile {
 public:
  // Whether the stream becomes the OutputFile's, closed with it, or stays
  // the caller's (standard output).
  enum class Stream { kOwned, kBorrowed };
  // what: what the file is to a player ("the recording"); path: its name on
  // the command line.
  OutputFile(std::string what, std::string path, std::FILE* stream, Stream owner = Stream::kOwned);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The stream to write to; null once a write has failed or the file is
  // closed, and then the writers skip their lines.
  std::FILE* stream() const { return failed() ? nullptr : stream_; }
  // Writes text and flushes it; false (the reason kept) on a failure.
  bool Write(std::string_view text);
  // Flushes what was written to stream(); false (the reason kept) on a
  // failure now or before.
  bool Flush();
  // The same without flushing, for a stream written in large buffers:
  // false (the reason kept) once a write to stream() has failed. The reason
  // is errno, which the caller sets to 0 before writing.
  bool CheckBuffered();
  // Flushes and closes (a borrowed stream is only flushed); false on a
  // failure now or before. Once only.
  bool Close();

  bool failed() const { return error_ != 0; }
  int error() const { return error_; }
  // "cannot write the recording 'game.keys': No space left on device"; empty
  // while nothing failed.
  std::string Problem() const;

 private:
  void Fail(int error);

  std::string what_;
  std::string path_;
  std::FILE* stream_;
  Stream owner_;
  int error_ = 0;
};

}  // namespace flipline
