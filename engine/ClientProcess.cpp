#include "engine/ClientProcess.h"

#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

#include "core/Exceptions.h"
#include "core/ProductNames.h"
#include "core/RemovalList.h"
#include "core/Text.h"
#include "engine/Files.h"
#include "platform/FileBytes.h"
#include "platform/ComPointer.h"
#include "platform/Links.h"
#include "platform/MessagePump.h"

namespace {

// A VARIANT cleared when it goes.
class TVariant {
 public:
  TVariant() { VariantInit(&FValue); }
  explicit TVariant(const std::wstring& text) : TVariant() {
    FValue.vt = VT_BSTR;
    FValue.bstrVal = SysAllocString(text.c_str());
  }
  explicit TVariant(int number) : TVariant() {
    FValue.vt = VT_I4;
    FValue.lVal = number;
  }
  TVariant(const TVariant&) = delete;
  TVariant& operator=(const TVariant&) = delete;
  ~TVariant() { VariantClear(&FValue); }
  VARIANT* operator&() { return &FValue; }
  const VARIANT& Value() const { return FValue; }

 private:
  VARIANT FValue;
};

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return wide;
}

// Whether the process runs with a full administrator's token that the user was asked to give
// (or that the system gives without asking), as the system tells it.
bool IsElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
  CloseHandle(token);
  return elevated;
}

// Has the desktop shell start the program: the shell's window of the desktop, its view, and the
// view's shell object, whose ShellExecute runs in the shell's own process. False when any of
// them is not there (no shell runs).
bool StartThroughTheShell(const std::string& program, const std::string& folder, int show) {
  TComPointer<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.OutVoid())))
    return false;
  TVariant desktop(CSIDL_DESKTOP), none;
  long window = 0;
  TComPointer<IDispatch> dispatch;
  if (windows->FindWindowSW(&desktop, &none, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, dispatch.Out()) != S_OK ||
      !dispatch)
    return false;
  TComPointer<IServiceProvider> services;
  TComPointer<IShellBrowser> browser;
  TComPointer<IShellView> view;
  TComPointer<IDispatch> background;
  TComPointer<IShellFolderViewDual> folderView;
  TComPointer<IDispatch> application;
  TComPointer<IShellDispatch2> shell;
  if (FAILED(dispatch->QueryInterface(IID_IServiceProvider, services.OutVoid())) ||
      FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid())) ||
      FAILED(browser->QueryActiveShellView(view.Out())) || !view ||
      FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid())) ||
      FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid())) ||
      FAILED(folderView->get_Application(application.Out())) || !application ||
      FAILED(application->QueryInterface(IID_IShellDispatch2, shell.OutVoid())))
    return false;
  BSTR file = SysAllocString(Wide(program).c_str());
  TVariant arguments{std::wstring()}, directory{Wide(folder)}, operation{std::wstring(L"open")}, showWindow{show};
  const HRESULT started = shell->ShellExecute(file, arguments.Value(), directory.Value(), operation.Value(),
                                              showWindow.Value());
  SysFreeString(file);
  return SUCCEEDED(started);
}

std::string CurrentFolder() {
  char folder[MAX_PATH] = "";
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
  return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

std::string LongForm(const std::string& path) {
  char buffer[MAX_PATH];
  const DWORD length = GetLongPathNameA(path.c_str(), buffer, MAX_PATH);
  return LowerCase(length == 0 || length >= MAX_PATH ? path : std::string(buffer, length));
}

// The processes that run the program at path, opened with the rights asked for; the caller
// closes them.
std::vector<HANDLE> ProcessesRunning(const std::string& path, DWORD rights) {
  std::vector<HANDLE> processes;
  const std::string wanted = LongForm(path);
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return processes;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | rights, FALSE, entry.th32ProcessID);
    if (!process) continue;
    char image[MAX_PATH];
    DWORD length = MAX_PATH;
    if (QueryFullProcessImageNameA(process, 0, image, &length) && LongForm(std::string(image, length)) == wanted)
      processes.push_back(process);
    else
      CloseHandle(process);
  }
  CloseHandle(snapshot);
  return processes;
}

}  // namespace

bool IsProgramRunning(const std::string& path) {
  const std::vector<HANDLE> processes = ProcessesRunning(path, 0);
  for (HANDLE process : processes) CloseHandle(process);
  return !processes.empty();
}

TProgramEnd WaitForProgramEnd(const std::string& path, unsigned timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  const std::vector<HANDLE> processes = ProcessesRunning(path, SYNCHRONIZE);
  if (processes.empty()) return TProgramEnd::NoneRan;
  const bool ended = TMessagePump::Instance().WaitForObjects(processes, start, timeoutMs);
  for (HANDLE process : processes) CloseHandle(process);
  return ended ? TProgramEnd::Ended : TProgramEnd::StillRuns;
}

bool WaitForProgramReady(const std::string& path, unsigned timeoutMs) {
  // The system tells when a process first waits for input, not by a signal that can be waited
  // on together with messages: a look every few milliseconds.
  constexpr double kLookMs = 20;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    bool ready = false;
    for (HANDLE process : ProcessesRunning(path, SYNCHRONIZE | PROCESS_QUERY_INFORMATION)) {
      ready = ready || WaitForInputIdle(process, 0) == 0;
      CloseHandle(process);
    }
    const double elapsed = static_cast<double>(GetTickCount64() - start);
    if (ready || elapsed >= timeoutMs) return ready;
    TMessagePump::Instance().ProcessMessagesUntil(GetTickCount64(), std::min(kLookMs, timeoutMs - elapsed));
  }
}

TClientStart StartClient(const std::string& installDir) {
  const std::string program = installDir + kClientProgramFile;
  if (!FileExists(program)) return TClientStart::Missing;
  const bool elevated = IsElevated();
  if (elevated) {
    // The caller's thread may not have COM yet (the silent installation's has); the shell's
    // objects are used on it and released before it ends.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool started = StartThroughTheShell(program, CurrentFolder(), SW_SHOWMAXIMIZED);
    if (SUCCEEDED(com)) CoUninitialize();
    if (started) return TClientStart::ThroughTheShell;
  }
  std::string commandLine = "\"" + program + "\"";
  WinExec(commandLine.c_str(), SW_SHOWMAXIMIZED);
  return elevated ? TClientStart::WithoutTheShell : TClientStart::AsTheUser;
}

bool HoldsInstallation(const std::string& folder) {
  const std::string program = folder + kClientProgramFile;
  std::string text;
  if (!FileExists(program) || !ReadSmallFile(folder + kRemovalListFile, text)) return false;
  TRemovalList list;
  try {
    list = ParseRemovalList(text);
  } catch (const ERemovalListError&) {
    return false;
  }
  // The list may name the folder in another form (a short name); the system tells.
  const std::string place = FinalPathOf(program);
  return SamePath(list.Product, std::string(kProductName)) &&
         std::any_of(list.Entries.begin(), list.Entries.end(), [&](const TRemovalEntry& entry) {
           return entry.Kind == TRemovalKind::File && SamePath(FinalPathOf(entry.Argument), place);
         });
}
