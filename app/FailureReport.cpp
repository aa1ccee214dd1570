#include "app/FailureReport.h"

#include <windows.h>

#include "app/Appl_Globals.h"
#include "platform/MessagePump.h"
#include "web/LIB_GetMemStreamFromTheWeb.h"
#include "web/ReportURL.h"

namespace {

// How long the failure report may keep a program that has finished from ending.
constexpr double kReportWaitMs = 10000;

std::string ReportOf(const std::string& pageTitle, const std::string& message) {
  return ReportURL(ReportAddress(), {pageTitle, InstallDir, DownloadDir, ClientDataDir, AppDataDir, message});
}

}  // namespace

void StartFailureReport(const std::string& pageTitle, const std::string& message) {
  // The report is best effort: a fetch that cannot start must not keep the failure's end away.
  try {
    tLibGetMemStreamFromTheWeb::Start(ReportOf(pageTitle, message));
  } catch (const std::exception&) {
  }
}

void SendFailureReport(const std::string& pageTitle, const std::string& message) {
  bool done = false;
  try {
    tLibGetMemStreamFromTheWeb::Start(ReportOf(pageTitle, message),
                                      [&done](tLibGetMemStreamFromTheWeb&) { done = true; });
  } catch (const std::exception&) {
    return;
  }
  TMessagePump::Instance().ProcessMessagesUntil(GetTickCount64(), kReportWaitMs, [&done] { return done; });
}
