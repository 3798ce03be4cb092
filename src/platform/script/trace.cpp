#include "platform/script/trace.h"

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

}  // namespace flipline
