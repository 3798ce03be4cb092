// Turns the bytes a terminal sends into key events and into the terminal's
// answers to our start-up questions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/live/key_event.h"

namespace flipline {

class KeyDecoder {
 public:
  // In a GBK locale the terminal sends double-byte characters; they are
  // skipped whole like UTF-8 ones.
  explicit KeyDecoder(bool gbk_input = false) : gbk_(gbk_input) {}

  // Decodes what it can; an incomplete sequence waits for the next bytes.
  void Feed(std::string_view bytes, std::vector<KeyEvent>& out);
  // No more bytes came in time: a pending lone Escape is a key of its own;
  // any other unfinished sequence is dropped.
  void Flush(std::vector<KeyEvent>& out);
  // Whether bytes of an unfinished sequence are waiting.
  bool Pending() const { return state_ != State::kGround; }

 private:
  // kLinuxKey: after CSI [, the one letter of a Linux console's F1 to F5.
  enum class State : std::uint8_t { kGround, kEscape, kCsi, kSs3, kLinuxKey, kSkipTrail, kGb18030 };

  // One byte, by the state the bytes before it left.
  void Byte(unsigned char c, std::vector<KeyEvent>& out);
  void Ground(unsigned char c, std::vector<KeyEvent>& out);
  void AfterEscape(unsigned char c, std::vector<KeyEvent>& out);
  void InSequence(unsigned char c, std::vector<KeyEvent>& out);  // CSI or SS3
  void InUtf8Trail(unsigned char c, std::vector<KeyEvent>& out);
  void InGb18030(unsigned char c, std::vector<KeyEvent>& out);
  // A whole sequence, by its family.
  void Dispatch(bool ss3, unsigned char final, std::vector<KeyEvent>& out);
  void StartSkippingCharacter(unsigned char lead);

  bool gbk_;
  State state_ = State::kGround;
  std::string params_;     // parameter and intermediate bytes of the sequence
  bool overlong_ = false;  // the sequence outgrew params_: skip it whole
  int trail_left_ = 0;     // continuation bytes still to skip
  int gb18030_step_ = 0;
};

}  // namespace flipline
