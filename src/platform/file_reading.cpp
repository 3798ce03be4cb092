/*
 * Adds a UTF-16 check and conversion to the system's file read, so a file that is broken UTF-16
 * comes back as kFailed.
 */
#include "platform/file_reading.h"

#include "platform/text/utf16.h"

namespace flipline {

FileRead ReadTextFile(const std::string& path, std::size_t most, std::string_view what, std::string& text,
                      std::string& why) {
  FileRead read = ReadFileText(path, most, what, text, why);
  if (read == FileRead::kRead && FromUtf16(text, why) == Utf16Text::kBroken) return FileRead::kFailed;
  return read;
}

}  // namespace flipline
