/*
 * Wraps a C stream so that every write, flush and close is checked and the first error number
 * sticks. Write flushes after each piece of text. Once error_ is set, stream() returns null, so
 * later writes and flushes leave the stream alone, and Problem turns the kept errno into the
 * player's message.
 */
#include "platform/script/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/text/quote.h"

namespace flipline {

int FlushError(std::FILE* f) {
  // Cleared so that a stale errno is not taken as the reason. EIO stands in when the error flag
  // was set, perhaps by an earlier fwrite, without an errno.
  errno = 0;
  if (std::fflush(f) == 0 && std::ferror(f) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

OutputFile::OutputFile(std::string what, std::string path, std::FILE* stream, Stream owner)
    : what_(std::move(what)), path_(std::move(path)), stream_(stream), owner_(owner) {}

OutputFile::~OutputFile() {
  if (stream_ != nullptr && owner_ == Stream::kOwned) std::fclose(stream_);
}

void OutputFile::Fail(int error) {
  // Only the first failure is kept, and 0 becomes EIO so that failed() still turns true.
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool OutputFile::Write(std::string_view text) {
  if (stream() == nullptr) return false;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
    Fail(errno);
    return false;
  }
  return Flush();
}

bool OutputFile::Flush() {
  if (stream() == nullptr) return !failed();
  if (int error = FlushError(stream_); error != 0) Fail(error);
  return !failed();
}

bool OutputFile::CheckBuffered() {
  if (stream() != nullptr && std::ferror(stream_) != 0) Fail(errno);
  return !failed();
}

bool OutputFile::Close() {
  if (stream_ == nullptr) return !failed();
  Flush();
  std::FILE* f = stream_;
  // Nulled before closing, so a second Close or the destructor cannot close the stream again.
  stream_ = nullptr;
  if (owner_ == Stream::kBorrowed) return !failed();
  errno = 0;
  if (std::fclose(f) != 0) Fail(errno);
  return !failed();
}

std::string OutputFile::Problem() const {
  if (!failed()) return {};
  return "cannot write " + what_ + " " + Quoted(path_) + ": " + std::strerror(error_);
}

}  // namespace flipline
