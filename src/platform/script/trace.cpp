#include "platform/script/trace.h"

#include "flow/content.h"
#include "state/fields.h"
#include "state/state.h"

namespace flipline {

void WriteTraceLine(std::FILE* out, const Game& g, long tick, const std::vector<std::string>& names) {
  std::fprintf(out, "tick=%ld", tick);
  for (const std::string& name : names) {
    std::fprintf(out, " %s=%s", name.c_str(), FieldValue(g, name).c_str());
  }
  std::fputc('\n', out);
}

std::string UnknownTraceName(const std::vector<std::string>& names) {
  auto g = NewGame(0, nullptr, GameContent());
  for (const std::string& name : names) {
    FieldRef f;
    if (!FindField(*g, name, f)) return name;
  }
  return {};
}

}  // namespace flipline
