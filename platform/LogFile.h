#pragma once
// The file of a program's step log (lines: core/LogLine.h). A log goes where others may have
// planted a link first (the temporary folder that an elevated program shares with every
// program the user runs, a name given on the command line), so it is never written through a
// link: it is a new file, or an earlier log of the product's (core/LogLine.h IsProductLog) that
// is a plain file of the user's own with no other name, reached without a link, to which lines
// are added. Writing it never makes the program fail: a log that cannot be opened or written is
// left out, and its lines go nowhere.

#include <windows.h>

#include <string>

#include "core/LogLine.h"

// How opening a log at a given name went.
enum class TLogOpened {
  Opened,
  // Something that is no log of the product's stands at the name: a file of other content, a
  // link, a file with a second name, another owner's file. It was left as it was.
  NotALog,
  // No file could be made there (no such folder, no right to it).
  Unwritable,
};

class TLogFile {
 public:
  TLogFile() = default;
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;
  ~TLogFile() { Close(); }

  // Opens a new file "<prefix>-<date>-<time>-<random>.log" in the folder (ending with "\"),
  // under a name that nobody can know before. Returns its path; empty when none could be made.
  std::string OpenNew(const std::string& folder, const std::string& prefix);
  // Opens the log at path (a "/log=" switch): a new file, or an earlier log of the product's,
  // whose lines stay, to add lines at its end.
  TLogOpened Open(const std::string& path);
  // Opens an earlier log to add lines at its end, on the same terms as Open; never a new one.
  bool OpenToAppend(const std::string& path);
  void Close();
  bool IsOpen() const { return FFile != INVALID_HANDLE_VALUE; }
  // The full path of the open log; empty when none is open.
  const std::string& Path() const { return FPath; }

  // Writes a whole line; a log that fails once (a full disk) is given up rather than left with
  // holes.
  void Write(const std::string& line);
  // Writes the text as a line stamped with the local date and time.
  void Note(const std::string& text);

 private:
  // Keeps the handle, with the path it was opened at; false when it is none.
  bool Take(HANDLE file, const std::string& path);

  HANDLE FFile = INVALID_HANDLE_VALUE;
  std::string FPath;
};

TLogTime LocalLogTime();
