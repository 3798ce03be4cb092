// The scores file's text form, read and written, on arbitrary bytes. Besides
// never crashing:
// - a text the reader takes, written back, reads as the same games, and
//   written again is the same text;
// - the same bytes taken as one game's fields (any date, seed, outcome,
//   signal, wave, deaths, level, experience, time and speed): written, it
//   reads back as Kept() makes it, and Kept() leaves a kept game as it is;
// - where the C library can convert that game's date and its year has four
//   digits, the date is written as strftime writes it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scores/scores_text.h"

namespace {

using namespace flipline;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "scores_record_fuzz: %s%s%s\n", what, detail.empty() ? "" : ":\n", detail.c_str());
  std::abort();
}

void CheckText(std::string_view text) {
  std::vector<GameResult> games;
  std::string error;
  if (ParseScores(text, games, error) != ParseResult::kOk) {
    if (!games.empty()) Fail("a refused text left games behind");
    return;
  }
  std::string written = FormatScores(games);
  std::vector<GameResult> again;
  if (ParseScores(written, again, error) != ParseResult::kOk) Fail("refused what it wrote", error + "\n" + written);
  if (again != games) Fail("written back, the games read differently", written);
  if (FormatScores(again) != written) Fail("writing is not stable", written);
}

template <typename T>
T Take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  std::size_t n = std::min(sizeof value, size);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

void CheckGame(const std::uint8_t* data, std::size_t size) {
  GameResult r;
  r.date = Take<std::int64_t>(data, size);
  r.seed = Take<std::uint32_t>(data, size);
  // Any int, so that values outside the enumeration are tried too.
  r.outcome = static_cast<Outcome>(Take<std::int8_t>(data, size) % 8);
  r.signal = Take<int>(data, size);
  r.wave = Take<int>(data, size);
  r.deaths = Take<int>(data, size);
  r.level = Take<int>(data, size);
  r.played_ms = Take<long long>(data, size);
  r.exp = Take<int>(data, size);
  r.speed = Take<int>(data, size);

  const GameResult kept = Kept(r);
  if (Kept(kept) != kept) Fail("Kept changes a kept game");
  std::string text = FormatScores({r});
  std::vector<GameResult> back;
  std::string error;
  if (ParseScores(text, back, error) != ParseResult::kOk) Fail("refused the game it wrote", error + "\n" + text);
  if (back != std::vector<GameResult>{kept}) Fail("the game reads back otherwise than it is kept", text);

  std::time_t t = static_cast<std::time_t>(r.date);
  std::tm tm{};
  if (gmtime_r(&t, &tm) != nullptr && tm.tm_year >= -1900 && tm.tm_year <= 9999 - 1900) {
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02dZ ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (text.find(std::string("\n") + date) == std::string::npos) Fail("a date unlike the C library's", date + text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckGame(data, size);
  return 0;
}
