#pragma once
// One line of the programs' step logs (the installer's and the uninstaller's): the local date and
// time, the text, CR LF.

#include <string>
#include <string_view>

struct TLogTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// "2026-12-10 17:30:01.123 " followed by the text and CR LF. Line breaks and other control
// characters in the text become blanks, so that every event stays on one line.
std::string LogLine(const TLogTime& time, const std::string& text);

// Whether a file that begins with head (its first bytes, a whole first line among them) may take
// the lines of a log named on a command line: an empty file, or a log of one of the product's
// programs, whose first line is its start as LogLine stamped it ("Install Pelmora P2P ..." of the
// installer, "Pelmora P2P Uninstall ..." of the uninstaller). Anything else is someone's file.
bool IsProductLog(std::string_view head);
