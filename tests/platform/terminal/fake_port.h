// A terminal for tests of the terminal adapter: input and events scheduled on
// a virtual clock that advances only while the adapter waits.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/terminal/terminal_port.h"

namespace flipline::testing {

class FakePort : public TerminalPort {
 public:
  // Bytes that arrive at virtual time at_ms.
  void Input(long long at_ms, std::string bytes) { Schedule({at_ms, std::move(bytes), {}, {}}); }
  // An event (signal) at at_ms; a resize may bring a new size.
  void Event(long long at_ms, PortEvents e, TermSize new_size = {}) { Schedule({at_ms, {}, e, new_size}); }

  bool Write(std::string_view bytes) override {
    if (signal_during_write != 0) {
      // The write waits for a terminal that takes nothing, and the signal
      // cuts it short.
      events_.stop_signal = signal_during_write;
      return false;
    }
    if (write_fails) return false;
    writes.emplace_back(bytes);
    return true;
  }

  ReadStatus Read(int timeout_ms, std::string& out) override {
    if (!Due()) {
      long long until = now + timeout_ms;
      if (!pending_.empty() && pending_.front().at < until) until = pending_.front().at;
      if (pending_.empty() && input_ends) return ReadStatus::kEnd;
      now = until;
    }
    bool got = false;
    while (Due()) {
      Item item = pending_.front();
      pending_.pop_front();
      if (!item.bytes.empty()) {
        out += item.bytes;
        got = true;
      } else {
        Merge(item);
        // A signal interrupts the wait, as it does poll().
        return got ? ReadStatus::kData : ReadStatus::kNothing;
      }
    }
    return got ? ReadStatus::kData : ReadStatus::kNothing;
  }

  TermSize Size() override { return size; }

  PortEvents TakeEvents() override {
    while (Due() && pending_.front().bytes.empty()) {
      Merge(pending_.front());
      pending_.pop_front();
    }
    PortEvents e = events_;
    events_ = {};
    return e;
  }

  long long NowMs() override { return now; }
  void Suspend() override {
    ++suspends;
    writes.push_back("<suspended>");
  }
  void Retake() override { ++retakes; }

  // Everything written, as one string.
  std::string All() const {
    std::string s;
    for (const std::string& w : writes) s += w;
    return s;
  }

  long long now = 0;
  TermSize size{40, 80};
  std::vector<std::string> writes;
  bool write_fails = false;
  int signal_during_write = 0;  // a stop signal that comes while a write waits
  bool input_ends = false;      // once the scheduled input is used up
  int suspends = 0;
  int retakes = 0;

 private:
  struct Item {
    long long at;
    std::string bytes;
    PortEvents events;
    TermSize size;
  };

  bool Due() const { return !pending_.empty() && pending_.front().at <= now; }

  void Schedule(Item item) {
    auto it = pending_.begin();
    while (it != pending_.end() && it->at <= item.at) ++it;
    pending_.insert(it, std::move(item));
  }

  void Merge(const Item& item) {
    if (item.events.stop_signal) events_.stop_signal = item.events.stop_signal;
    events_.resized |= item.events.resized;
    events_.suspend |= item.events.suspend;
    events_.continued |= item.events.continued;
    if (item.size.rows > 0) size = item.size;
  }

  std::deque<Item> pending_;
  PortEvents events_;
};

}  // namespace flipline::testing
