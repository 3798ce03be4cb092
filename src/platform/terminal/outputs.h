// The files a game in the terminal writes as it plays: the recording
// (--record) and the trace (--trace-file), opened before the terminal is
// touched.
#pragma once
#include <memory>
#include <string>

#include "platform/script/output_file.h"

namespace flipline {

struct OutputRequest {
  std::string record_file;  // --record; empty: none
  std::string trace_file;   // --trace-file; empty: none
  // Files the game reads or keeps that no output may overwrite: the
  // recording being replayed, the record of best games. Empty: none.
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
// being replayed or the record of best games (the same file whatever the
// name: the same device and inode). False with the message in error.
bool OpenOutputs(const OutputRequest& request, Outputs& out, std::string& error);

}  // namespace flipline
