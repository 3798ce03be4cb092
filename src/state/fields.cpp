#include "state/fields.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "state/state.h"

namespace flipline {

namespace {

struct Scalar {
  std::string_view name;
  int Game::*i = nullptr;
  float Game::*f = nullptr;
  long min = -2147483648L;
  long max = 2147483647L;
};

// Fields that index an array are held to the array's bounds.
const std::vector<Scalar>& Scalars() {
  static const std::vector<Scalar> kScalars = {
      {"X", nullptr, &Game::X},         {"Y", nullptr, &Game::Y},
      {"Vx", nullptr, &Game::Vx},       {"Vy", nullptr, &Game::Vy},
      {"Ding", nullptr, &Game::Ding},   {"Blo", nullptr, &Game::Blo},
      {"Blomax", &Game::Blomax},        {"Hui", nullptr, &Game::Hui},
      {"Up", &Game::Up},                {"Down", &Game::Down},
      {"Upt", &Game::Upt},              {"u1", &Game::u1},
      {"u2", &Game::u2},                {"Ren", &Game::Ren, nullptr, 1, 5},
      {"Li", &Game::Li},                {"Kill", &Game::Kill},
      {"Killb", &Game::Killb},          {"Ice", &Game::Ice},
      {"Drug", &Game::Drug},            {"Sy", &Game::Sy},
      {"Exp", &Game::Exp},              {"Expmax", &Game::Expmax},
      {"Lv", &Game::Lv},                {"Lvl", &Game::Lvl},
      {"Biao", &Game::Biao},            {"Fire", &Game::Fire},
      {"Fir", &Game::Fir},              {"Water", &Game::Water},
      {"Wind", &Game::Wind},            {"Thun", &Game::Thun},
      {"Magne", &Game::Magne},          {"ib", &Game::ib, nullptr, 0, 19},
      {"Dis", &Game::Dis},              {"Disb", &Game::Disb, nullptr, 0, kEntityCapacity - 1},
      {"Dis1", &Game::Dis1},            {"Disb1", &Game::Disb1, nullptr, 0, kEntityCapacity - 1},
      {"Win", &Game::Win},              {"T", &Game::T},
      {"D", &Game::D},                  {"L", &Game::L},
      {"Boss", &Game::Boss},            {"Bblo", &Game::Bblo},
      {"Bblomax", &Game::Bblomax},      {"Bwhat1", &Game::Bwhat1},
      {"Bwhat2", &Game::Bwhat2},        {"Bwhat3", &Game::Bwhat3},
      {"Bx1", nullptr, &Game::Bx1},     {"By1", nullptr, &Game::By1},
      {"Bx2", nullptr, &Game::Bx2},     {"By2", nullptr, &Game::By2},
      {"Bx3", nullptr, &Game::Bx3},     {"By3", nullptr, &Game::By3},
      {"Bvx1", nullptr, &Game::Bvx1},   {"Bvy1", nullptr, &Game::Bvy1},
      {"Bvx2", nullptr, &Game::Bvx2},   {"Bvy2", nullptr, &Game::Bvy2},
      {"Bvx3", nullptr, &Game::Bvx3},   {"Bvy3", nullptr, &Game::Bvy3},
      {"Bbl", &Game::Bbl, nullptr, 0, 1008}, {"Bbr", &Game::Bbr, nullptr, 0, 1008},
      {"bl", &Game::bl, nullptr, 0, kEntityCapacity},
      {"br", &Game::br, nullptr, -1, kEntityCapacity - 1},
  };
  return kScalars;
}

struct Array {
  std::string_view name;
  int* (*ints)(Game&);
  float* (*floats)(Game&);
  int size;
  int inner;  // 0 for a one-dimensional array, else the size of the second index
};

const std::vector<Array>& Arrays() {
  static const std::vector<Array> kArrays = {
      {"Ll", [](Game& g) { return g.Ll; }, nullptr, 4, 0},
      {"Gd", [](Game& g) { return g.Gd; }, nullptr, 10, 0},
      {"Bl", [](Game& g) { return g.Bl; }, nullptr, 4, 0},
      {"Bgo1", [](Game& g) { return g.Bgo1; }, nullptr, 10, 0},
      {"Bgo2", [](Game& g) { return g.Bgo2; }, nullptr, 10, 0},
      {"Bgo3", [](Game& g) { return g.Bgo3; }, nullptr, 10, 0},
      {"I", [](Game& g) { return &g.I[0][0]; }, nullptr, 20, 2},
      {"Bway", nullptr, [](Game& g) { return &g.Bway[0][0]; }, 1008, 2},
  };
  return kArrays;
}

// Reads "[n]" from the front of s.
bool TakeIndex(std::string_view& s, int size, int& out) {
  if (s.size() < 3 || s.front() != '[') return false;
  auto close = s.find(']');
  if (close == std::string_view::npos) return false;
  std::string_view digits = s.substr(1, close - 1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  if (ec != std::errc() || end != digits.data() + digits.size() || out < 0 || out >= size) return false;
  s.remove_prefix(close + 1);
  return true;
}

}  // namespace

bool FindField(Game& g, std::string_view name, FieldRef& out) {
  for (const Scalar& s : Scalars()) {
    if (s.name != name) continue;
    out = s.i ? FieldRef{FieldRef::kInt, &(g.*s.i), s.min, s.max}
              : FieldRef{FieldRef::kFloat, &(g.*s.f)};
    return true;
  }
  auto open = name.find('[');
  if (open == std::string_view::npos) return false;
  for (const Array& a : Arrays()) {
    if (a.name != name.substr(0, open)) continue;
    std::string_view rest = name.substr(open);
    int i = 0, j = 0;
    if (!TakeIndex(rest, a.size, i)) return false;
    if (a.inner > 0 && !TakeIndex(rest, a.inner, j)) return false;
    if (!rest.empty()) return false;
    int flat = a.inner > 0 ? i * a.inner + j : i;
    out = a.ints ? FieldRef{FieldRef::kInt, a.ints(g) + flat}
                 : FieldRef{FieldRef::kFloat, a.floats(g) + flat};
    return true;
  }
  return false;
}

const std::vector<std::string_view>& ScalarNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const Scalar& s : Scalars()) names.push_back(s.name);
    return names;
  }();
  return kNames;
}

std::string FormatField(const FieldRef& f) {
  char buf[64];
  if (f.type == FieldRef::kInt) {
    std::snprintf(buf, sizeof buf, "%d", *static_cast<int*>(f.ptr));
  } else {
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*static_cast<float*>(f.ptr)));
  }
  return buf;
}

std::string FieldValue(const Game& g, std::string_view name) {
  FieldRef f;
  // Only read through the reference.
  if (!FindField(const_cast<Game&>(g), name, f)) return {};
  return FormatField(f);
}

bool SetField(const FieldRef& f, std::string_view value) {
  std::string text(value);
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  if (f.type == FieldRef::kInt) {
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < f.min || v > f.max) return false;
    *static_cast<int*>(f.ptr) = static_cast<int>(v);
  } else {
    float v = std::strtof(text.c_str(), &end);
    if (errno != 0 || *end != '\0') return false;
    *static_cast<float*>(f.ptr) = v;
  }
  return true;
}

}  // namespace flipline
