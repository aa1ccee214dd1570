#pragma once
// The process's installation log (lines: engine/InstallLog.h; the file: platform/LogFile.h). It
// is opened at program start when the command line asks for it, and always in silent mode.
// Writing it never makes an installation fail: a log that cannot be created or written is left
// out.
//
// An elevated installer shares the user's temporary folder with every program the user runs, so
// the log is never written through a link that someone else may have planted: the silent
// installation's own log is a new file under a name that nobody can know before, and a log named
// on the command line is written only into a new file or an earlier log of the user's own.

#include <string>

#include "engine/ClientProcess.h"
#include "engine/InstallLog.h"
#include "platform/LogFile.h"

// Opens the silent installation's log: a new file in the user's temporary folder,
// "Install_Pelmora-<date>-<time>-<random>.log". Returns its path; empty when none could be
// made, and the lines then go nowhere.
std::string OpenNewRunLog();

// Opens the log at path (a "/log=" switch): a new file, or an earlier log of the product's that
// is a plain file of this user's own, to which the lines are added. Anything else standing there
// (a file of other content, a link, a file with a second name, another owner's file) is left as
// it is, and the lines go nowhere.
TLogOpened OpenRunLog(const std::string& path);
// Closes the log; its lines go nowhere again until it is opened anew.
void CloseRunLog();

TInstallLog& RunLog();

// Notes how the client was started, above all when an elevated installer had to start it
// itself, with its own rights, because no desktop shell could.
void NoteClientStart(TClientStart start);
