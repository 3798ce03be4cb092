/*
 * Opens the recording and the trace in stages, so that no check can fail after a file has been
 * emptied. Each file is first opened without emptying as a PendingOutput. It is then compared by
 * identity with the recording being replayed and the scores file, and then with the other output.
 * Only after that is it emptied, and finally its stream is taken and wrapped in an OutputFile. A
 * refusal clears the list, destroying the pending outputs it still holds.
 */
#include "platform/live/outputs.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/quote.h"

namespace flipline {

namespace {

struct Opening {
  const char* option;  // "--record"
  const char* what;    // "the recording"
  const std::string* path;
  std::unique_ptr<PendingOutput> file;
};

}  // namespace

bool OpenOutputs(const OutputRequest& request, Outputs& out, std::string& error) {
  std::vector<Opening> openings;
  // The record entry comes first, so the identity checks and their messages name --record before
  // --trace-file.
  if (!request.record_file.empty()) openings.push_back({"--record", "the recording", &request.record_file, {}});
  if (!request.trace_file.empty()) openings.push_back({"--trace-file", "the trace", &request.trace_file, {}});

  // Every file not handed over yet is closed, and removed if it was made here.
  auto give_up = [&](std::string message) {
    openings.clear();
    error = std::move(message);
    return false;
  };
  auto cannot_write = [](const Opening& o, const std::string& why) {
    return std::string("cannot write ") + o.what + " " + Quoted(*o.path) + ": " + why;
  };
  std::string why;
  for (Opening& o : openings) {
    o.file = OpenPendingOutput(*o.path, why);
    // Outputs opened before this one are dropped with the list in give_up, so a failed second open
    // leaves no first file behind.
    if (!o.file) return give_up(cannot_write(o, why));
  }
  // What no output may overwrite.
  struct Kept {
    const std::string& path;
    const char* what;
  };
  for (Kept k : {Kept{request.replay_file, "the recording being replayed"},
                 Kept{request.scores_file, "the record of best games"}}) {
    FileIdentity kept;
    // A kept file that cannot be found has nothing to lose, so it is skipped, as is an empty path.
    if (k.path.empty() || !IdentityOf(k.path, kept)) continue;
    for (const Opening& o : openings) {
      if (o.file->identity() == kept) {
        return give_up(std::string(o.option) + " " + Quoted(*o.path) + " is " + k.what + " " + Quoted(k.path) +
                       "; name another file");
      }
    }
  }
  // Two outputs in one file would cut each other up; a device such as
  // /dev/null may take both.
  for (std::size_t i = 0; i < openings.size(); ++i) {
    for (std::size_t j = i + 1; j < openings.size(); ++j) {
      // Equal identities mean one file, so checking device() on one side is enough; --record
      // /dev/null --trace-file /dev/null passes, two names of one regular file do not.
      if (openings[i].file->identity() == openings[j].file->identity() && !openings[i].file->device()) {
        return give_up(std::string(openings[i].option) + " " + Quoted(*openings[i].path) + " and " +
                       openings[j].option + " " + Quoted(*openings[j].path) + " are the same file; name two files");
      }
    }
  }
  // Emptying waits until every identity check has passed, so a refused run leaves existing files
  // as they were.
  for (Opening& o : openings) {
    if (!o.file->Empty(why)) return give_up(cannot_write(o, why));
  }
  for (Opening& o : openings) {
    std::FILE* stream = o.file->TakeStream(why);
    if (stream == nullptr) return give_up(cannot_write(o, why));
    // The option text picks the slot: "--record" fills out.record, anything else out.trace.
    auto file = std::make_unique<OutputFile>(o.what, *o.path, stream);
    (o.option == std::string_view("--record") ? out.record : out.trace) = std::move(file);
  }
  return true;
}

}  // namespace flipline
