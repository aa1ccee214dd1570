#pragma once
// The unattended upgrade ("/autoupdate <folder>" on a folder that holds an installation), which
// the client starts to update itself and then ends. Nobody watches it: it asks nothing, shows no
// message box and logs to a new file in the user's temporary folder, as the silent installation
// does. It waits its turn behind another installer, and for the client's end before it undoes
// a run that was cut off; whatever way it ends, the user has a client running again.

#include <string>

#include "core/CommandLine.h"

// Whether the request is for the unattended upgrade: the folder holds an installation, and the
// product's uninstall entry (the machine's or the current user's) names it. Any other folder
// that "/autoupdate" names could be anybody's, with a program planted under the client's name.
bool IsUnattendedUpgrade(const TAutoUpdateRequest& request);

// The end of a request for the unattended upgrade of any other folder: the refusal is logged,
// nothing else is written or started; returns the exit code.
int RefuseUnattendedUpgrade(const TAutoUpdateRequest& request, const std::string& commandLine);

// The unattended upgrade from program start to its end; returns the exit code when it ends
// without the wizard's window having ended the process.
int RunUnattendedUpgrade(const TAutoUpdateRequest& request, const std::string& commandLine);

// The end of an upgrade that went through: the new client is started, the process ends (0).
[[noreturn]] void EndUnattendedUpgrade();

// The end of one that failed, with the earlier version back in place: the failure is logged and
// reported (the report as the error page sends it, pageTitle its page), the earlier client is
// started again unless it still runs, and the process ends (exit code 7).
[[noreturn]] void EndFailedUnattendedUpgrade(const std::string& pageTitle, const std::string& message);
