// The files a game in the terminal writes as it plays: the recording
// (--record) and the trace (--trace-file), opened before the terminal is
// touched.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/script/output_file.h"

namespace flipline {

struct OutputRequest {
  std::string record_file;  // --record; empty: none
  std::string trace_file;   // --trace-file; empty: none
  // Files the game reads or keeps that no output may overwrite: the
  // recording being replayed, the scores file of the best games. Empty: none.
  std::string replay_file;
  std::string scores_file;
};

struct Outputs {
  std::unique_ptr<OutputFile> record;
  std::unique_ptr<OutputFile> trace;
};

// Opens the outputs asked for, each emptied. Refused, with nothing emptied
// and no file left behind that was made here: an output that cannot be
// opened, two outputs that are one file, an output that is the recording
// being replayed or the scores file (the same file whatever the
// name). False with the message in error.
bool OpenOutputs(const OutputRequest& request, Outputs& out, std::string& error);

// What OpenOutputs asks of the system it runs on, which each front end
// gives (the POSIX one in posix/output_opening.cpp):

// Which file a name leads to: one file has one identity under all its names
// (links, hard links).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file path leads to; false when there is none to be
// found.
bool IdentityOf(const std::string& path, FileIdentity& identity);

// An output opened for writing, not emptied yet. Destroyed before its
// stream is taken, it is closed, and removed where the opening made it.
class PendingOutput {
 public:
  virtual ~PendingOutput() = default;
  virtual FileIdentity identity() const = 0;
  // A device such as /dev/null, which takes any number of writers.
  virtual bool device() const = 0;
  // Empties a regular file (a device or a FIFO is left as it is); false with
  // why.
  virtual bool Empty(std::string& why) = 0;
  // Its stream, the caller's from now on; null with why.
  virtual std::FILE* TakeStream(std::string& why) = 0;
};

// Opens path for writing without emptying it, making the file where there
// is none; null with why.
std::unique_ptr<PendingOutput> OpenPendingOutput(const std::string& path, std::string& why);

}  // namespace flipline
