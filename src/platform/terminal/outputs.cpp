/*
 * Opens the recording and trace outputs so that a refusal leaves nothing emptied. Each output is
 * opened without truncation and stat'ed. It is then checked by device and inode against the
 * replayed recording, the record of best games and the other output. Only regular files are
 * truncated, and each descriptor is wrapped in a stdio stream stored in Outputs. On any failure,
 * give_up closes the descriptors still held and unlinks the files this call created.
 */
#include "platform/terminal/outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/text/quote.h"

namespace flipline {

namespace {

// One output in progress. fd and made are cleared once a stream owns the descriptor, so give_up
// then neither closes it nor unlinks its file.
struct Opening {
  const char* option;  // "--record"
  const char* what;    // "the recording"
  const std::string* path;
  int fd = -1;
  bool made = false;  // the file did not exist before
  struct stat st {};
};

// Opens path for writing without emptying it yet; made tells whether the
// file is new.
int OpenUnemptied(const std::string& path, bool& made) {
  made = false;
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  // Any error other than ENOENT, such as a permission error, is returned as is; only a missing
  // file goes on to be created.
  if (fd >= 0 || errno != ENOENT) return fd;
  // O_EXCL makes made true only when this very call created the file, and only such a file is
  // unlinked on refusal.
  fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd >= 0) {
    made = true;
    return fd;
  }
  // A link to a file yet to be made, or a file made meanwhile.
  if (errno == EEXIST) fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool OpenOutputs(const OutputRequest& request, Outputs& out, std::string& error) {
  std::vector<Opening> openings;
  if (!request.record_file.empty()) openings.push_back({"--record", "the recording", &request.record_file});
  if (!request.trace_file.empty()) openings.push_back({"--trace-file", "the trace", &request.trace_file});

  auto give_up = [&](std::string message) {
    for (Opening& o : openings) {
      if (o.fd >= 0) close(o.fd);
      if (o.made) unlink(o.path->c_str());
    }
    error = std::move(message);
    return false;
  };
  for (Opening& o : openings) {
    o.fd = OpenUnemptied(*o.path, o.made);
    // st is filled here for the same-file checks below; errno comes from whichever of the two
    // calls failed.
    if (o.fd < 0 || fstat(o.fd, &o.st) != 0) {
      return give_up(std::string("cannot write ") + o.what + " " + Quoted(*o.path) + ": " + std::strerror(errno));
    }
  }
  // What no output may overwrite.
  struct Kept {
    const std::string& path;
    const char* what;
  };
  for (Kept k : {Kept{request.replay_file, "the recording being replayed"},
                 Kept{request.scores_file, "the record of best games"}}) {
    struct stat st {};
    // A kept file that is unnamed or cannot be stat'ed has no device and inode to compare, so it
    // is skipped.
    if (k.path.empty() || stat(k.path.c_str(), &st) != 0) continue;
    for (const Opening& o : openings) {
      if (SameFile(o.st, st)) {
        return give_up(std::string(o.option) + " " + Quoted(*o.path) + " is " + k.what + " " + Quoted(k.path) +
                       "; name another file");
      }
    }
  }
  // Two outputs in one file would cut each other up; a device such as
  // /dev/null may take both.
  for (std::size_t i = 0; i < openings.size(); ++i) {
    for (std::size_t j = i + 1; j < openings.size(); ++j) {
      if (SameFile(openings[i].st, openings[j].st) && !S_ISCHR(openings[i].st.st_mode)) {
        return give_up(std::string(openings[i].option) + " " + Quoted(*openings[i].path) + " and " +
                       openings[j].option + " " + Quoted(*openings[j].path) + " are the same file; name two files");
      }
    }
  }
  for (Opening& o : openings) {
    // Truncation waits until every check has passed, so a refused request empties nothing; pipes
    // and devices are left untruncated.
    if (S_ISREG(o.st.st_mode) && ftruncate(o.fd, 0) != 0) {
      return give_up(std::string("cannot write ") + o.what + " " + Quoted(*o.path) + ": " + std::strerror(errno));
    }
  }
  for (Opening& o : openings) {
    std::FILE* stream = fdopen(o.fd, "w");
    if (stream == nullptr) {
      return give_up(std::string("cannot write ") + o.what + " " + Quoted(*o.path) + ": " + std::strerror(errno));
    }
    o.fd = -1;
    o.made = false;
    auto file = std::make_unique<OutputFile>(o.what, *o.path, stream);
    (o.option == std::string_view("--record") ? out.record : out.trace) = std::move(file);
  }
  return true;
}

}  // namespace flipline
