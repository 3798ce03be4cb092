#include "platform/script/key_recorder.h"

#include "platform/script/key_script.h"

namespace flipline {

KeyRecorder::KeyRecorder(OutputFile& out, std::uint32_t seed, const std::vector<std::string>& args) : out_(out) {
  Line("# flipline key script, recorded in a terminal");
  Line(FormatSeed(seed));
  if (!args.empty()) {
    std::string line = "# args:";
    for (const std::string& word : args) line += " " + word;
    Line(line);
  }
  Line("# watch again: flipline --replay FILE; replay: flipline --headless --keys FILE");
}

void KeyRecorder::Line(const std::string& text) { out_.Write(text + "\n"); }

void KeyRecorder::Hold(long tick, unsigned keys) {
  if (keys == keys_) return;
  keys_ = keys;
  Line(FormatHold(tick, keys));
}

void KeyRecorder::Type(long tick, int key) {
  std::string name = KeyName(key);
  // Every key the terminal delivers has a name; anything else would make the
  // replay read one press fewer, so it is kept as a comment at least.
  if (name.empty()) {
    Line("# " + std::to_string(tick) + " unnamed key " + std::to_string(key));
    return;
  }
  Line(FormatType(tick, key));
}

void KeyRecorder::End(long ticks_done) {
  // Before the first tick there is nothing to stop after: the replay then
  // ends at its first read that finds no press.
  if (ticks_done >= 1) Line(FormatEnd(ticks_done));
}

RecordingIo::RecordingIo(Io& inner, KeyRecorder& recorder) : ForwardingIo(inner), recorder_(recorder) {}

bool RecordingIo::KeyDown(Arrow key) {
  if (polled_tick_ != Now()) {
    polled_tick_ = Now();
    keys_ = 0;
    for (Arrow arrow : {Arrow::kLeft, Arrow::kUp, Arrow::kRight, Arrow::kDown}) {
      if (ForwardingIo::KeyDown(arrow)) keys_ |= BitOf(arrow);
    }
    recorder_.Hold(Now(), keys_);
  }
  return (keys_ & BitOf(key)) != 0;
}

int RecordingIo::ReadKey() {
  int key = ForwardingIo::ReadKey();
  recorder_.Type(Now(), key);
  return key;
}

}  // namespace flipline
