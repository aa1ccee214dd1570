/*
 * Builds the stamped lines of the step logs and tells whether a file already holds such a log.
 * LogLine writes the stamp that IsProductLog matches character by character, so the two must
 * change together.
 */
#include "core/LogLine.h"

#include "core/Text.h"

std::string LogLine(const TLogTime& time, const std::string& text) {
  const auto field = [](int value, std::size_t width) { return ZeroPadded(static_cast<unsigned>(value), width); };
  std::string line = field(time.Year, 4) + '-' + field(time.Month, 2) + '-' + field(time.Day, 2) + ' ' +
                     field(time.Hour, 2) + ':' + field(time.Minute, 2) + ':' + field(time.Second, 2) + '.' +
                     field(time.Millisecond, 3) + ' ';
  // Bytes below a blank, CR and LF among them, become blanks; bytes at or above 0x80 pass
  // unchanged.
  for (char c : text) line += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
  return line + "\r\n";
}

bool IsProductLog(std::string_view head) {
  if (head.empty()) return true;
  constexpr std::string_view kStamp = "0000-00-00 00:00:00.000 ";
  if (head.size() < kStamp.size()) return false;
  for (std::size_t i = 0; i < kStamp.size(); ++i) {
    const bool digit = head[i] >= '0' && head[i] <= '9';
    // A '0' in kStamp stands for any digit and every other character for itself, so "2026-12-10
    // 17:30:01.123 " passes.
    if (kStamp[i] == '0' ? !digit : head[i] != kStamp[i]) return false;
  }
  const std::string_view text = head.substr(kStamp.size());
  for (std::string_view start : {"Install Pelmora P2P ", "Pelmora P2P Uninstall "})
    if (text.substr(0, start.size()) == start) return text.find("\r\n") != std::string_view::npos;
  return false;
}
