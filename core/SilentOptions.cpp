/*
 * Turns the silent installation's switches into a TSilentOptions, and maps connection kinds
 * between names and their index in kConnectionNames. ParseSilentOptions first collects each switch
 * into a local slot, refusing repeats and unknown switches. It then checks and converts the
 * collected values. Every problem goes through refuse, which keeps only the one earliest in
 * TSilentRefusal's order.
 */
#include "core/SilentOptions.h"

#include <array>
#include <optional>

#include "core/FolderName.h"
#include "core/Text.h"

namespace {

struct TConnectionName {
  const char* Keyword;
  const char* Caption;  // the connection page's item, without its "&"
};

// The index in this array is the connection kind's number. A caption is accepted by
// ConnectionKindNamed only as written here, lowered.
const std::array<TConnectionName, 9> kConnectionNames{{
    {"modem", "Dial-up Modem < 56KBS"},
    {"modem56", "Dial-up Modem 56K"},
    {"isdn", "ISDN"},
    {"dsl", "ADSL / DSL"},
    {"cable", "Cable"},
    {"t1", "T1"},
    {"t2", "T2"},
    {"adsl2", "ADSL 2"},
    {"unknown", "I don't know"},
}};

}  // namespace

int ConnectionKindNamed(const std::string& name) {
  const std::string wanted = LowerCase(Trim(name));
  // " T1 " trims and lowers to "t1", giving kind 5, and "5" also gives 5 through the index. "05"
  // matches nothing.
  for (std::size_t kind = 0; kind < kConnectionNames.size(); ++kind) {
    if (wanted == kConnectionNames[kind].Keyword || wanted == LowerCase(kConnectionNames[kind].Caption) ||
        wanted == std::to_string(kind))
      return static_cast<int>(kind);
  }
  return -1;
}

std::string ConnectionKindKeyword(int kind) {
  // Kind 8 takes the fallback branch, which is the same keyword as entry 8.
  return kind >= 0 && kind < 8 ? kConnectionNames[static_cast<std::size_t>(kind)].Keyword : "unknown";
}

TSilentOptions ParseSilentOptions(const std::vector<std::string>& parameters) {
  TSilentOptions options;
  std::optional<std::string> dir, downloadDir, connection, log;
  bool noDesktop = false, allUsers = false, currentUser = false;
  auto refuse = [&options](TSilentRefusal refusal, const std::string& text) {
    // Keeps the lowest-ordered refusal and, among equals, the first one. A BadSwitch replaces an
    // earlier InvalidInstallDir, but a second BadSwitch does not replace the first.
    if (options.Refusal != TSilentRefusal::None && options.Refusal <= refusal) return;
    options.Refusal = refusal;
    options.Refused = text;
  };

  for (const std::string& parameter : parameters) {
    const std::size_t equals = parameter.find('=');
    // Only the name is lowered; the value keeps its case.
    const std::string name = LowerCase(parameter.substr(0, equals));
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? parameter.substr(equals + 1) : "";
    auto take = [&](std::optional<std::string>& slot) {
      // A switch with a value is refused when its "=" is missing or when it was already given.
      if (!hasValue || slot) return refuse(TSilentRefusal::BadSwitch, parameter);
      slot = value;
    };
    auto flag = [&](bool& slot) {
      // A flag is refused for any "=", even one with nothing after it, and for a repeat.
      if (hasValue || slot) return refuse(TSilentRefusal::BadSwitch, parameter);
      slot = true;
    };
    if (name == "/quiet")
      flag(options.Quiet);
    else if (name == "/nodesktop")
      flag(noDesktop);
    else if (name == "/allusers")
      flag(allUsers);
    else if (name == "/currentuser")
      flag(currentUser);
    else if (name == "/dir")
      take(dir);
    else if (name == "/downloaddir")
      take(downloadDir);
    else if (name == "/connection")
      take(connection);
    else if (name == "/log")
      take(log);
    else
      refuse(TSilentRefusal::BadSwitch, parameter);
  }

  options.DesktopShortcut = !noDesktop;
  // Asking for both scopes is refused, and Scope then stays AsTheWizard.
  if (allUsers && currentUser)
    refuse(TSilentRefusal::BadSwitch, "/currentuser");
  else if (allUsers)
    options.Scope = TScopeRequest::AllUsers;
  else if (currentUser)
    options.Scope = TScopeRequest::CurrentUser;
  if (log) {
    if (Trim(*log).empty())
      refuse(TSilentRefusal::BadSwitch, "/log=" + *log);
    else
      options.LogFile = Trim(*log);
  }
  if (dir) {
    // The folder is refused when AcceptedFolder returns no folder for it under that length limit.
    if (auto folder = AcceptedFolder(*dir, kMaxInstallDirLength))
      options.InstallDir = *folder;
    else
      refuse(TSilentRefusal::InvalidInstallDir, *dir);
  }
  if (downloadDir) {
    if (auto folder = AcceptedFolder(*downloadDir, kMaxDownloadDirLength))
      options.DownloadDir = *folder;
    else
      refuse(TSilentRefusal::InvalidDownloadDir, *downloadDir);
  }
  if (connection) {
    const int kind = ConnectionKindNamed(*connection);
    if (kind >= 0)
      options.ConnectionKind = kind;
    else
      refuse(TSilentRefusal::UnknownConnection, *connection);
  }
  return options;
}
