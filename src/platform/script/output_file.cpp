#include "platform/script/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/text/quote.h"

namespace flipline {

OutputFile::OutputFile(std::string what, std::string path, std::FILE* stream)
    : what_(std::move(what)), path_(std::move(path)), stream_(stream) {}

OutputFile::~OutputFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void OutputFile::Fail() {
  // A stream that failed without saying why (an error flag left by an
  // earlier write) is an input/output error.
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

bool OutputFile::Write(std::string_view text) {
  if (stream() == nullptr) return false;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
    Fail();
    return false;
  }
  return Flush();
}

bool OutputFile::Flush() {
  if (stream() == nullptr) return !failed();
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) Fail();
  return !failed();
}

bool OutputFile::Close() {
  if (stream_ == nullptr) return !failed();
  Flush();
  std::FILE* f = stream_;
  stream_ = nullptr;
  errno = 0;
  if (std::fclose(f) != 0) Fail();
  return !failed();
}

std::string OutputFile::Problem() const {
  if (!failed()) return {};
  return "cannot write " + what_ + " " + Quoted(path_) + ": " + std::strerror(error_);
}

}  // namespace flipline
