#include "state/fields.h"

#include <charconv>

#include "screen/screen.h"
#include "state/numbers.h"
#include "state/state.h"
#include "state/talents.h"

namespace flipline {

namespace {

// Which start sets a field anew (flow.cpp: AttemptStart, WaveStart), so that
// a value set before the first attempt does not last.
enum class Anew {
  kNever,
  kAttempt,          // every attempt's start
  kWave,             // every wave's start
  kFirstTry,         // a wave's start while D is 0
  kMonsterFirstTry,  // a monster wave's (even Win) start while D is 0
  kBossFirstTry,     // a boss wave's (odd Win) start while D is 0
  kBossWave,         // every boss wave's start
};

struct Values {
  long min, max;
};

constexpr long kIntMin = -2147483648L;
constexpr long kIntMax = 2147483647L;
constexpr Values kAnyInt{kIntMin, kIntMax};
constexpr Values kCount{0, kIntMax};  // timers and counters: never below 0
constexpr Values AtLeast(long n) { return {n, kIntMax}; }
constexpr Values Between(long min, long max) { return {min, max}; }
constexpr Values kFlag = Between(0, 1);
constexpr Values kEntityIndex = Between(0, kEntityCapacity - 1);

struct Scalar {
  std::string_view name;
  int Game::*i = nullptr;
  float Game::*f = nullptr;
  Values values = kAnyInt;
  Anew anew = Anew::kNever;
  // A field of one boss instead: its number, and the field in its BossState.
  int boss = 0;
  int BossState::*boss_i = nullptr;
  float BossState::*boss_f = nullptr;

  int* IntIn(Game& g) const { return i ? &(g.*i) : boss_i ? &(BossNo(g, boss).*boss_i) : nullptr; }
  float* FloatIn(Game& g) const { return f ? &(g.*f) : boss_f ? &(BossNo(g, boss).*boss_f) : nullptr; }
  bool IsInt() const { return i || boss_i; }
};

Scalar Int(std::string_view name, int Game::*p, Values v = kAnyInt, Anew anew = Anew::kNever) {
  return {name, p, nullptr, v, anew};
}

// Floats take any value, NaN and the infinities too: the game turns every
// float into a cell through ToInt, which is defined for all of them.
Scalar Float(std::string_view name, float Game::*p, Anew anew = Anew::kNever) {
  return {name, nullptr, p, kAnyInt, anew};
}

Scalar BossInt(std::string_view name, int boss, int BossState::*p, Values v, Anew anew) {
  return {name, nullptr, nullptr, v, anew, boss, p, nullptr};
}

Scalar BossFloat(std::string_view name, int boss, float BossState::*p, Anew anew = Anew::kNever) {
  return {name, nullptr, nullptr, kAnyInt, anew, boss, nullptr, p};
}

// The ranges hold every value the game itself can reach, the program-start
// values included, and refuse only what it never reaches or cannot make
// sense of: a negative timer or count, a state number it does not have, an
// index outside its array.
const std::vector<Scalar>& Scalars() {
  static const std::vector<Scalar> kScalars = {
      Float("X", &Game::X),
      Float("Y", &Game::Y),
      Float("Vx", &Game::Vx),
      Float("Vy", &Game::Vy),
      Float("Ding", &Game::Ding, Anew::kWave),
      Float("Blo", &Game::Blo, Anew::kWave),
      // Only grows from 100; with 0 or less every attempt would end at its first tick.
      Int("Blomax", &Game::Blomax, AtLeast(1)),
      Float("Hui", &Game::Hui),
      Int("Up", &Game::Up, Between(0, 3)),      // jump stage
      Int("Down", &Game::Down, Between(0, 2)),  // on top, under the line, anti-gravity jump
      Int("Upt", &Game::Upt, kCount, Anew::kAttempt),
      Int("u1", &Game::u1, kFlag),
      Int("u2", &Game::u2, kFlag),
      Int("Ren", &Game::Ren, Between(Talent::kShield, Talent::kAntiGravity)),
      Int("Li", &Game::Li, kCount),
      Int("Kill", &Game::Kill, kFlag),
      Int("Killb", &Game::Killb, kCount),
      Int("Ice", &Game::Ice, kCount),
      Int("Drug", &Game::Drug, kCount),
      Int("Sy", &Game::Sy, kFlag),  // paused in this tick
      Int("Exp", &Game::Exp, kCount),
      Int("Expmax", &Game::Expmax, AtLeast(1)),
      Int("Lv", &Game::Lv, AtLeast(1)),
      Int("Lvl", &Game::Lvl, kCount),
      Int("Biao", &Game::Biao, kCount),
      Int("Fire", &Game::Fire, kCount),
      Int("Fir", &Game::Fir, Between(0, 3)),  // orbs ready: the figure shows three at most
      Int("Water", &Game::Water, kCount),
      Int("Wind", &Game::Wind, kCount),
      Int("Thun", &Game::Thun, kCount),
      Int("Magne", &Game::Magne, kCount),
      Int("ib", &Game::ib, Between(0, 19)),  // a slot of I
      // A squared distance, or kNoTarget when nothing was seen.
      Int("Dis", &Game::Dis, Between(0, kNoTarget)),
      Int("Disb", &Game::Disb, kEntityIndex),
      Int("Dis1", &Game::Dis1, Between(0, kNoTarget)),
      Int("Disb1", &Game::Disb1, kEntityIndex),
      Int("Win", &Game::Win, Between(0, 6)),  // the seven waves
      Int("T", &Game::T, kCount, Anew::kAttempt),
      Int("D", &Game::D, kCount),
      // A pattern 1..4, 0 before the first wave. A retry (D above 0) keeps it.
      Int("L", &Game::L, Between(0, 4), Anew::kMonsterFirstTry),
      Int("Boss", &Game::Boss, Between(0, 3), Anew::kFirstTry),
      Int("Bblo", &Game::Bblo, kAnyInt, Anew::kBossWave),  // hits may take it below 0
      Int("Bblomax", &Game::Bblomax, kCount, Anew::kBossWave),
      // The actions each boss chooses from; 0 chooses the next.
      BossInt("Bwhat1", 1, &BossState::what, Between(0, 6), Anew::kBossFirstTry),
      BossInt("Bwhat2", 2, &BossState::what, Between(0, 6), Anew::kBossFirstTry),
      BossInt("Bwhat3", 3, &BossState::what, Between(0, 11), Anew::kBossFirstTry),
      BossFloat("Bx1", 1, &BossState::x, Anew::kBossFirstTry),
      BossFloat("By1", 1, &BossState::y, Anew::kBossFirstTry),
      BossFloat("Bx2", 2, &BossState::x, Anew::kBossFirstTry),
      BossFloat("By2", 2, &BossState::y, Anew::kBossFirstTry),
      BossFloat("Bx3", 3, &BossState::x, Anew::kBossFirstTry),
      BossFloat("By3", 3, &BossState::y, Anew::kBossFirstTry),
      BossFloat("Bvx1", 1, &BossState::vx),
      BossFloat("Bvy1", 1, &BossState::vy),
      BossFloat("Bvx2", 2, &BossState::vx),
      BossFloat("Bvy2", 2, &BossState::vy),
      BossFloat("Bvx3", 3, &BossState::vx),
      BossFloat("Bvy3", 3, &BossState::vy),
      Int("Bbl", &Game::Bbl, Between(0, kTrailCells)),
      Int("Bbr", &Game::Bbr, Between(0, kTrailCells)),
      Int("bl", &Game::bl, Between(0, kEntityCapacity), Anew::kAttempt),
      Int("br", &Game::br, Between(-1, kEntityCapacity - 1), Anew::kAttempt),
  };
  return kScalars;
}

struct Array {
  std::string_view name;
  int* (*ints)(Game&);
  float* (*floats)(Game&);
  int size;
  int inner;                // 0 for a one-dimensional array, else the size of the second index
  Values (*values)(int i);  // by the first index; null for any value
  Anew anew = Anew::kNever;
  bool wave_entry = false;  // only the entry of the wave, index Win / 2, is set anew
};

const std::vector<Array>& Arrays() {
  static const std::vector<Array> kArrays = {
      // Patterns used, one entry a monster wave: 0 while unused.
      {"Ll", [](Game& g) { return g.Ll; }, nullptr, 4, 0, [](int) { return Between(0, 4); }, Anew::kMonsterFirstTry,
       true},
      // The drop machine: [1] the pending roll 1..1000 (0: none), [2] a gem
      // run's counter (cleared past 8), [3] the row of the next drop, on the
      // screen. The other entries are unused.
      {"Gd", [](Game& g) { return g.Gd; }, nullptr, 10, 0,
       [](int i) {
         switch (i) {
           case 1: return Between(0, 1000);
           case 2: return Between(0, 8);
           case 3: return Between(0, kScreenRows - 1);
           default: return kAnyInt;
         }
       }},
      // Bosses used, one entry a boss wave: 0 while unused.
      {"Bl", [](Game& g) { return g.Bl; }, nullptr, 4, 0, [](int) { return Between(0, 3); }, Anew::kBossFirstTry, true},
      {"Bgo1", [](Game& g) { return BossNo(g, 1).go; }, nullptr, 10, 0, nullptr, Anew::kWave},
      {"Bgo2", [](Game& g) { return BossNo(g, 2).go; }, nullptr, 10, 0, nullptr, Anew::kWave},
      {"Bgo3", [](Game& g) { return BossNo(g, 3).go; }, nullptr, 10, 0, nullptr, Anew::kWave},
      // A drop's row and column, anywhere: one outside the field vanishes.
      {"I", [](Game& g) { return &g.I[0][0]; }, nullptr, 20, 2, nullptr, Anew::kAttempt},
      {"Bway", nullptr, [](Game& g) { return &g.Bway[0][0]; }, kTrailCells, 2, nullptr},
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

// What a name stands for: a scalar, or an element of an array.
struct Found {
  const Scalar* scalar = nullptr;
  const Array* array = nullptr;
  int i = 0, j = 0;
};

bool Resolve(std::string_view name, Found& out) {
  for (const Scalar& s : Scalars()) {
    if (s.name != name) continue;
    out = {&s};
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
    out = {nullptr, &a, i, j};
    return true;
  }
  return false;
}

FieldRef RefOf(const Found& found, Game* g) {
  FieldRef ref;
  if (const Scalar* s = found.scalar) {
    ref.type = s->IsInt() ? FieldRef::kInt : FieldRef::kFloat;
    if (g) ref.ptr = s->IsInt() ? static_cast<void*>(s->IntIn(*g)) : static_cast<void*>(s->FloatIn(*g));
    if (s->IsInt()) ref.min = s->values.min, ref.max = s->values.max;
    return ref;
  }
  const Array& a = *found.array;
  int flat = a.inner > 0 ? found.i * a.inner + found.j : found.i;
  ref.type = a.ints ? FieldRef::kInt : FieldRef::kFloat;
  if (g) ref.ptr = a.ints ? static_cast<void*>(a.ints(*g) + flat) : static_cast<void*>(a.floats(*g) + flat);
  if (a.ints && a.values) {
    Values v = a.values(found.i);
    ref.min = v.min, ref.max = v.max;
  }
  return ref;
}

std::string Indices(const Array& a) {
  std::string s = std::string(a.name) + "[0.." + std::to_string(a.size - 1) + "]";
  if (a.inner > 0) s += "[0.." + std::to_string(a.inner - 1) + "]";
  return s;
}

// Parses value for the field: a whole number inside the field's range, or
// any float.
FieldFit Parse(const FieldRef& f, std::string_view value, long& i, float& x) {
  if (f.type == FieldRef::kInt) {
    // Past a long or past the field's range alike: outside the range.
    NumberRead read = ReadWhole(value, i);
    if (read == NumberRead::kNotANumber) return FieldFit::kNotANumber;
    return read == NumberRead::kOk && i >= f.min && i <= f.max ? FieldFit::kFits : FieldFit::kOutOfRange;
  }
  switch (ReadFloat(value, x)) {
    case NumberRead::kOk: return FieldFit::kFits;
    case NumberRead::kOutOfRange: return FieldFit::kOutOfRange;
    case NumberRead::kNotANumber: break;
  }
  return FieldFit::kNotANumber;
}

}  // namespace

bool LookUpField(std::string_view name, FieldRef& out) {
  Found found;
  if (!Resolve(name, found)) return false;
  out = RefOf(found, nullptr);
  return true;
}

bool FindField(Game& g, std::string_view name, FieldRef& out) {
  Found found;
  if (!Resolve(name, found)) return false;
  out = RefOf(found, &g);
  return true;
}

const std::vector<std::string_view>& ScalarNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const Scalar& s : Scalars()) names.push_back(s.name);
    return names;
  }();
  return kNames;
}

std::string FieldNames() {
  std::string names;
  for (std::string_view name : ScalarNames()) (names += name) += ' ';
  for (const Array& a : Arrays()) (names += Indices(a)) += ' ';
  names.pop_back();
  return names;
}

std::string ArrayForm(std::string_view name) {
  auto open = name.find('[');
  if (open == std::string_view::npos) return {};
  for (const Array& a : Arrays()) {
    if (a.name == name.substr(0, open)) return Indices(a);
  }
  return {};
}

std::string FormatField(const FieldRef& f) {
  if (f.type == FieldRef::kInt) return std::to_string(*static_cast<int*>(f.ptr));
  return FloatText(*static_cast<float*>(f.ptr));
}

std::string FieldValue(const Game& g, std::string_view name) {
  FieldRef f;
  // Only read through the reference.
  if (!FindField(const_cast<Game&>(g), name, f)) return {};
  return FormatField(f);
}

FieldFit FitOf(const FieldRef& f, std::string_view value) {
  long i = 0;
  float x = 0;
  return Parse(f, value, i, x);
}

bool FieldTakes(const FieldRef& f, std::string_view value) { return FitOf(f, value) == FieldFit::kFits; }

bool SetField(const FieldRef& f, std::string_view value) {
  long i = 0;
  float x = 0;
  if (Parse(f, value, i, x) != FieldFit::kFits) return false;
  if (f.type == FieldRef::kInt) {
    *static_cast<int*>(f.ptr) = static_cast<int>(i);
  } else {
    *static_cast<float*>(f.ptr) = x;
  }
  return true;
}

std::string FieldValues(const FieldRef& f) {
  if (f.type == FieldRef::kFloat) return "a number";
  return "a whole number from " + std::to_string(f.min) + " to " + std::to_string(f.max);
}

std::string StartSetsAnew(const Game& g, std::string_view name) {
  Found found;
  if (!Resolve(name, found)) return {};
  Anew anew = found.scalar ? found.scalar->anew : found.array->anew;
  // The entry of Ll or Bl that the wave writes (flow.cpp: WaveSlot).
  if (found.array && found.array->wave_entry) {
    int entry = g.Win >= 0 && g.Win / 2 < found.array->size ? g.Win / 2 : -1;
    if (found.i != entry) return {};
  }
  bool boss_wave = g.Win % 2 != 0;
  bool first_try = g.D == 0;
  std::string wave = "the start of wave " + std::to_string(g.Win);
  switch (anew) {
    case Anew::kNever: return {};
    case Anew::kAttempt: return "the start of the attempt";
    case Anew::kWave: return "the start of the wave";
    case Anew::kFirstTry: return first_try ? wave + " (its first try: D=0)" : std::string();
    case Anew::kMonsterFirstTry:
      return !boss_wave && first_try ? wave + " (a monster wave's first try: D=0)" : std::string();
    case Anew::kBossFirstTry: return boss_wave && first_try ? wave + " (a boss wave's first try: D=0)" : std::string();
    case Anew::kBossWave: return boss_wave ? wave + " (a boss wave)" : std::string();
  }
  return {};
}

}  // namespace flipline
