#pragma once
// The failure report that the error page sends (the page the failure came on, the folders and
// the failure's message), for the programs' ends that show no error page.

#include <string>

// Starts the report in the background; a fetch that cannot even start is passed over.
void StartFailureReport(const std::string& pageTitle, const std::string& message);

// Sends the report and waits for it, within a bound: the program ends next, which would cut it
// off.
void SendFailureReport(const std::string& pageTitle, const std::string& message);
