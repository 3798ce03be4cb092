// The whole game on arbitrary input: a seed, a start state set by name, then
// the keys of every tick. It must neither crash nor hang nor do anything
// undefined, and after every tick the state must still hold together: the
// entity window inside the table, the trail queue's counters in order, the
// fields that index an array inside it, the screen's cursor on the screen.
//
// The bytes, in order (a byte past the end reads as 0):
//   4 bytes     the seed, little-endian
//   1 byte      how many fields to set, modulo 9
//   per field   which field (among every scalar and every array element),
//               then its value: a byte for the kind of value, then what that
//               kind needs (odd values included: NaN, infinities, the int
//               range's ends, values just outside the field's range, which
//               must be refused)
//   per tick    one byte: bits 0-3 the arrows held (left, up, right, down),
//               bit 4 a key press queued at the first of these ticks (its key
//               from the next byte), bits 5-7 how many more ticks the arrows
//               stay so
// A read that waits for a key with none queued takes the next byte as the
// key. The run ends when the bytes run out or after kTickLimit ticks.
//
// GAME_FUZZ_SUMMARY=1 in the environment prints one line per run to stderr:
// the ticks played and where the game stood, to see what an input does:
//   GAME_FUZZ_SUMMARY=1 build-asan/fuzz/game_fuzz fuzz/corpus/game_fuzz/boss1
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "state/fields.h"
#include "state/io.h"
#include "state/state.h"

namespace {

using namespace flipline;

constexpr long kTickLimit = 2000;
// Io calls within one tick (counting the waits and reads between two ticks)
// beyond which the game is taken to hang: the most seen is about a hundred.
constexpr long kCallsPerTick = 200000;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "game_fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  std::abort();
}

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Next() | Next() << 8); }
  std::uint32_t U32() { return U16() | static_cast<std::uint32_t>(U16()) << 16; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The keys a press can be: the ones the game asks for most often first.
constexpr int kKeys[] = {
    ' ', 'y', 'n', ' ', 'y', 'n',  'a',  'b',  'c', 'd',    'e',      'f',      'g',       'h',        'i',
    'j', 'k', 'l', 'm', 'o', 'p',  'q',  'r',  's', 't',    'u',      'v',      'w',       'x',        'z',
    'Y', 'N', '0', '9', '#', '\r', '\t', '\b', 27,  kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyEscape,
};
int KeyOf(std::uint8_t b) { return kKeys[b % std::size(kKeys)]; }

// The arrays of the named fields: every element is a field of its own.
struct ArrayField {
  const char* name;
  int size;
  int inner;  // 0: one index
};
constexpr ArrayField kArrays[] = {
    {"Ll", 4, 0},    {"Gd", 10, 0},   {"Bl", 4, 0}, {"Bgo1", 10, 0},
    {"Bgo2", 10, 0}, {"Bgo3", 10, 0}, {"I", 20, 2}, {"Bway", kTrailCells, 2},
};

std::string ElementName(const ArrayField& a, int i, int j) {
  std::string name = std::string(a.name) + "[" + std::to_string(i) + "]";
  if (a.inner > 0) name += "[" + std::to_string(j) + "]";
  return name;
}

// Picks a field by the bytes; it must be found.
std::string PickField(Game& g, Bytes& in, FieldRef& f) {
  const auto& scalars = ScalarNames();
  std::size_t choice = in.Next() % (scalars.size() + std::size(kArrays));
  std::string name;
  if (choice < scalars.size()) {
    name = std::string(scalars[choice]);
  } else {
    const ArrayField& a = kArrays[choice - scalars.size()];
    int i = in.U16() % a.size;
    int j = a.inner > 0 ? in.Next() % a.inner : 0;
    name = ElementName(a, i, j);
    // One past the end is no field.
    FieldRef past;
    if (FindField(g, ElementName(a, a.size, j), past)) Fail("an index past the array is a field", a.name);
    if (a.inner > 0 && FindField(g, ElementName(a, i, a.inner), past)) {
      Fail("an inner index past the array is a field", a.name);
    }
  }
  if (!FindField(g, name, f)) Fail("a field of the game is not found", name);
  return name;
}

void SetInt(const std::string& name, const FieldRef& f, Bytes& in) {
  long v = 0;
  switch (in.Next() % 10) {
    case 0: v = static_cast<std::int8_t>(in.Next()); break;
    case 1: v = in.Next(); break;
    case 2: v = static_cast<std::int32_t>(in.U32()); break;
    case 3: v = INT_MIN; break;
    case 4: v = INT_MAX; break;
    case 5: v = f.min; break;
    case 6: v = f.max; break;
    case 7: v = f.min - 1 - in.Next(); break;  // must be refused
    case 8: v = f.max + 1 + in.Next(); break;  // must be refused
    default:                                   // anywhere in the field's range
      v = f.min + static_cast<long>(in.U32() % static_cast<unsigned long>(f.max - f.min + 1));
      break;
  }
  int* field = static_cast<int*>(f.ptr);
  int before = *field;
  bool inside = v >= f.min && v <= f.max;
  bool ok = SetField(f, std::to_string(v));
  std::string set = name + "=" + std::to_string(v);
  if (ok != inside) {
    Fail(inside ? "a value inside the field's range is refused" : "a value outside the field's range is taken", set);
  }
  if (ok ? *field != v : *field != before) Fail("the field does not hold what was set", set);
}

void SetFloat(const std::string& name, const FieldRef& f, Bytes& in) {
  float v = 0;
  switch (in.Next() % 16) {
    case 0: v = static_cast<float>(static_cast<std::int8_t>(in.Next())) / 4.0f; break;
    case 1: v = std::bit_cast<float>(in.U32()); break;
    case 2: v = std::numeric_limits<float>::quiet_NaN(); break;
    case 3: v = std::numeric_limits<float>::infinity(); break;
    case 4: v = -std::numeric_limits<float>::infinity(); break;
    case 5: v = -0.0f; break;
    case 6: v = 1e30f; break;
    case 7: v = -1e30f; break;
    case 8: v = FLT_MAX; break;
    case 9: v = -FLT_MAX; break;
    case 10: v = std::numeric_limits<float>::denorm_min(); break;
    case 11: v = FLT_MIN; break;
    case 12: v = 2147483648.0f; break;
    case 13: v = -2147483904.0f; break;
    case 14: v = static_cast<float>(static_cast<std::int16_t>(in.U16())) / 16.0f; break;
    default: v = static_cast<float>(in.Next() % 40) + 0.25f * static_cast<float>(in.Next() % 4); break;
  }
  std::string text;
  if (std::isnan(v)) {
    text = std::signbit(v) ? "-nan" : "nan";
  } else if (std::isinf(v)) {
    text = v < 0 ? "-inf" : "inf";
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    text = buf;
  }
  float* field = static_cast<float*>(f.ptr);
  std::uint32_t before = std::bit_cast<std::uint32_t>(*field);
  bool ok = SetField(f, text);
  bool subnormal = std::fpclassify(v) == FP_SUBNORMAL;
  if (!ok && !subnormal) Fail("a float is refused", name + "=" + text);
  if (!ok && std::bit_cast<std::uint32_t>(*field) != before) {
    Fail("a refused float changed the field", name + "=" + text);
  }
  bool held =
      std::isnan(v) ? std::isnan(*field) : std::bit_cast<std::uint32_t>(*field) == std::bit_cast<std::uint32_t>(v);
  if (ok && !held) Fail("the field does not hold the float that was set", name + "=" + text);
}

// The start state: fields chosen and set by the bytes.
void SetStart(Game& g, Bytes& in) {
  int count = in.Next() % 9;
  for (int k = 0; k < count; ++k) {
    FieldRef f;
    std::string name = PickField(g, in, f);
    if (f.type == FieldRef::kInt) {
      SetInt(name, f, in);
    } else {
      SetFloat(name, f, in);
    }
  }
  // Each counter of the trail queue may take any value of its own, but the
  // queue never erases more than it holds: keep the two in that order.
  if (g.Bbr > g.Bbl) {
    FieldRef f;
    if (!FindField(g, "Bbr", f) || !SetField(f, std::to_string(g.Bbl))) Fail("Bbr cannot take Bbl's value");
  }
}

void CheckState(const Game& g, long tick) {
  auto fail = [&](const char* what, long a, long b) {
    Fail(what, "tick " + std::to_string(tick) + ": " + std::to_string(a) + ", " + std::to_string(b));
  };
  // The entity window: bl..br inside the table, records above br untouched.
  if (g.bl < 0 || g.bl > g.br + 1 || g.br >= kEntityCapacity) {
    fail("entity window bl, br outside the table", g.bl, g.br);
  }
  if (g.dirty < g.br || g.dirty >= kEntityCapacity) {
    fail("records written above the mark of the last clear (dirty, br)", g.dirty, g.br);
  }
  if (g.br + 1 < kEntityCapacity) {
    const Entity& e = g.B[g.br + 1];
    if (e.kind != 0 || e.live != 0 || e.count != 0 || e.var != 0 || e.tag != 0 || e.hit != 0 ||
        std::bit_cast<std::uint32_t>(e.x) != 0 || std::bit_cast<std::uint32_t>(e.y) != 0 ||
        std::bit_cast<std::uint32_t>(e.vx) != 0 || std::bit_cast<std::uint32_t>(e.vy) != 0) {
      fail("the record above br is not zero (br, kind)", g.br, e.kind);
    }
  }
  // The trail queue: 0 <= Bbr <= Bbl <= its cells.
  if (g.Bbr < 0 || g.Bbr > g.Bbl || g.Bbl > kTrailCells) {
    fail("trail queue counters Bbr, Bbl out of order", g.Bbr, g.Bbl);
  }
  // Fields that index an array.
  if (g.ib < 0 || g.ib > 19) fail("water drop slot ib outside I", g.ib, 0);
  if (g.Disb < 0 || g.Disb >= kEntityCapacity) fail("Disb outside the table", g.Disb, 0);
  if (g.Disb1 < 0 || g.Disb1 >= kEntityCapacity) fail("Disb1 outside the table", g.Disb1, 0);
  if (g.Ren < 1 || g.Ren > 5) fail("talent Ren outside 1..5", g.Ren, 0);
  // The cursor: on a cell, or just past the last one.
  int row = g.scr.CursorRow(), col = g.scr.CursorCol();
  bool on_cell = row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
  bool past_end = row == kScreenRows && col == 0;
  if (!on_cell && !past_end) fail("screen cursor (row, col) off the screen", row, col);
}

class FuzzIo : public Io {
 public:
  explicit FuzzIo(Bytes& in) : in_(in) {}

  // The first tick's keys; false when there are no bytes for it.
  bool Start() { return NextTick(); }

  bool KeyDown(Arrow key) override {
    Count();
    return (arrows_ >> static_cast<int>(key)) & 1u;
  }
  bool KeyWaiting() override {
    Count();
    return !presses_.empty();
  }
  int ReadKey() override {
    Count();
    if (!presses_.empty()) {
      int key = presses_.front();
      presses_.pop_front();
      return key;
    }
    // Nothing queued: the read waits for the next byte.
    if (in_.Empty()) throw RunStopped{0};
    return KeyOf(in_.Next());
  }
  void Sleep(int ms) override {
    Count();
    if (ms < 0) Fail("a negative sleep", std::to_string(ms));
  }
  void TickDone(const Game& g) override {
    ++ticks_;
    calls_ = 0;
    CheckState(g, ticks_);
    if (ticks_ >= kTickLimit) throw RunStopped{0};
    if (repeat_ > 0) {
      --repeat_;
    } else if (!NextTick()) {
      throw RunStopped{0};
    }
  }

  long ticks() const { return ticks_; }

 private:
  bool NextTick() {
    if (in_.Empty()) return false;
    std::uint8_t b = in_.Next();
    // Arrow bits in the order of the Arrow enum: left, up, right, down.
    arrows_ = b & 15u;
    if (b & 16u) presses_.push_back(KeyOf(in_.Next()));
    repeat_ = b >> 5;
    return true;
  }
  void Count() {
    if (++calls_ > kCallsPerTick) {
      Fail("the game hangs: no tick ends", "after tick " + std::to_string(ticks_));
    }
  }

  Bytes& in_;
  unsigned arrows_ = 0;
  int repeat_ = 0;
  std::deque<int> presses_;
  long ticks_ = 0;
  long calls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  std::uint32_t seed = in.U32();
  FuzzIo io(in);
  auto g = NewGame(seed, &io, GameContent());
  SetStart(*g, in);
  if (!io.Start()) return 0;
  try {
    RunGame(*g);
    // Only the victory returns.
    if (g->Win != 6) Fail("RunGame returned before the last wave", "Win " + std::to_string(g->Win));
  } catch (const RunStopped&) {
  }
  static const bool summary = std::getenv("GAME_FUZZ_SUMMARY") != nullptr;
  if (summary) {
    std::fprintf(stderr, "game_fuzz: seed %u, %ld ticks; Win %d, D %d, Boss %d, T %d, Blo %g, Bblo %d, Ren %d, br %d\n",
                 seed, io.ticks(), g->Win, g->D, g->Boss, g->T, static_cast<double>(g->Blo), g->Bblo, g->Ren, g->br);
  }
  return 0;
}
