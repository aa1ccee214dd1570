#include "platform/InstallerLock.h"

#include <windows.h>
#include <sddl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Exceptions.h"
#include "core/ProductNames.h"
#include "platform/SystemError.h"
#include "platform/SystemLibrary.h"

namespace {

// The session's name keeps out programs of other sessions that squat the global one; the global
// name keeps installers of different sessions apart, and is the one earlier installers took.
const char* const kLockNamespaces[] = {"Local\\", "Global\\"};

// Administrators and the system may hold the lock of an administrator's run, nobody else.
constexpr char kAdministratorsOnly[] = "D:P(A;;GA;;;SY)(A;;GA;;;BA)";

// How often a wait looks whether a program of the product still runs to hold the lock.
constexpr DWORD kLookMs = 500;

constexpr char kCompanyName[] = "The Pelmora team";
const char* const kSetupPrograms[] = {"Install_Pelmora", "Uninstall"};

struct TLock {
  bool Acquired = false;
  std::vector<HANDLE> Held;
  std::vector<std::string> PassedOver;
};

TLock& Lock() {
  static TLock lock;
  return lock;
}

void Release(std::vector<HANDLE>& held) {
  for (HANDLE mutex : held) {
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
  held.clear();
}

bool RunsAsAdministrator() {
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof administrators;
  BOOL member = FALSE;
  return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) &&
         CheckTokenMembership(nullptr, administrators, &member) && member;
}

// The security of the lock's mutexes: administrators and the system alone where this run is an
// administrator's; the user's own default otherwise, which keeps a lock for the user's runs.
class TLockSecurity {
 public:
  TLockSecurity() {
    if (RunsAsAdministrator() &&
        ConvertStringSecurityDescriptorToSecurityDescriptorA(kAdministratorsOnly, SDDL_REVISION_1, &FDescriptor,
                                                             nullptr)) {
      FAttributes.nLength = sizeof FAttributes;
      FAttributes.lpSecurityDescriptor = FDescriptor;
    }
  }
  ~TLockSecurity() {
    if (FDescriptor) LocalFree(FDescriptor);
  }
  TLockSecurity(const TLockSecurity&) = delete;
  TLockSecurity& operator=(const TLockSecurity&) = delete;
  SECURITY_ATTRIBUTES* Attributes() { return FDescriptor ? &FAttributes : nullptr; }

 private:
  PSECURITY_DESCRIPTOR FDescriptor = nullptr;
  SECURITY_ATTRIBUTES FAttributes{};
};

using TVersionInfoSizeFn = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using TVersionInfoFn = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using TVersionValueFn = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

// One text of the version information in its first language; empty when it has none.
std::string VersionText(const std::vector<char>& info, TVersionValueFn query, const char* name) {
  struct TTranslation {
    WORD Language;
    WORD CodePage;
  };
  void* translation = nullptr;
  UINT size = 0;
  if (!query(info.data(), "\\VarFileInfo\\Translation", &translation, &size) || size < sizeof(TTranslation))
    return {};
  const TTranslation first = *static_cast<const TTranslation*>(translation);
  char key[96];
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", first.Language, first.CodePage, name);
  void* value = nullptr;
  UINT length = 0;
  if (!query(info.data(), key, &value, &length) || !value) return {};
  const char* text = static_cast<const char*>(value);
  return std::string(text, strnlen(text, length));
}

std::string ProcessImage(DWORD id) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (!process) return {};
  char path[MAX_PATH * 2];
  DWORD size = sizeof path;
  std::string image = QueryFullProcessImageNameA(process, 0, path, &size) ? std::string(path, size) : std::string();
  CloseHandle(process);
  return image;
}

// Whether another process runs an installer or the uninstaller of the product: the only
// programs that hold the lock for its purpose.
bool OtherSetupProgramRuns() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return true;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) continue;
    const std::string image = ProcessImage(entry.th32ProcessID);
    found = !image.empty() && IsProductSetupProgram(image);
  }
  CloseHandle(snapshot);
  return found;
}

bool Taken(DWORD waited) { return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED; }

enum class TNameTurn { Taken, PassedOver, Busy };

struct TNameResult {
  TNameTurn Turn;
  HANDLE Mutex = nullptr;
  std::string Why;  // why the name was passed over
};

constexpr char kHeldByAnother[] = "a program that is not an installer or uninstaller of Pelmora P2P holds it";

// The next wait's length: a look's interval, or what is left of waitMs since start.
DWORD NextSlice(unsigned long waitMs, ULONGLONG start) {
  if (waitMs == INFINITE) return kLookMs;
  const ULONGLONG elapsed = GetTickCount64() - start;
  return static_cast<DWORD>(std::min<ULONGLONG>(kLookMs, elapsed >= waitMs ? 0 : waitMs - elapsed));
}

bool WaitIsOver(unsigned long waitMs, ULONGLONG start) {
  return waitMs != INFINITE && GetTickCount64() - start >= waitMs;
}

// One name of the lock: taken, passed over, or held by another installer until the deadline.
// A holder that ended without releasing it leaves it abandoned, which is as good as free.
TNameResult TakeName(const std::string& name, SECURITY_ATTRIBUTES* security, unsigned long waitMs, ULONGLONG start) {
  HANDLE mutex = nullptr;
  while (!(mutex = CreateMutexA(security, FALSE, name.c_str()))) {
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_HANDLE) return {TNameTurn::PassedOver, nullptr, "an object of another kind has its name"};
    // A mutex this run may not open: an administrator's installer holds it, or someone made it so.
    if (!OtherSetupProgramRuns())
      return {TNameTurn::PassedOver, nullptr,
              "it cannot be opened (" + SystemErrorText(error) + ") and no installer or uninstaller of Pelmora P2P runs"};
    if (WaitIsOver(waitMs, start)) return {TNameTurn::Busy, nullptr, {}};
    Sleep(NextSlice(waitMs, start));
  }
  for (;;) {
    const DWORD waited = WaitForSingleObject(mutex, NextSlice(waitMs, start));
    if (Taken(waited)) return {TNameTurn::Taken, mutex, {}};
    if (waited != WAIT_TIMEOUT) {
      const std::string why = "it cannot be waited for: " + SystemErrorText(GetLastError());
      CloseHandle(mutex);
      return {TNameTurn::PassedOver, nullptr, why};
    }
    if (!OtherSetupProgramRuns()) {
      // Its holder may have ended between the wait and the look.
      if (Taken(WaitForSingleObject(mutex, 0))) return {TNameTurn::Taken, mutex, {}};
      CloseHandle(mutex);
      return {TNameTurn::PassedOver, nullptr, kHeldByAnother};
    }
    if (WaitIsOver(waitMs, start)) {
      CloseHandle(mutex);
      return {TNameTurn::Busy, nullptr, {}};
    }
  }
}

}  // namespace

bool IsProductSetupProgram(const std::string& program) {
  try {
    const auto size = SystemFunctionOf<TVersionInfoSizeFn>("version.dll", "GetFileVersionInfoSizeA");
    const auto read = SystemFunctionOf<TVersionInfoFn>("version.dll", "GetFileVersionInfoA");
    const auto query = SystemFunctionOf<TVersionValueFn>("version.dll", "VerQueryValueA");
    DWORD ignored = 0;
    const DWORD length = size(program.c_str(), &ignored);
    if (length == 0) return false;
    std::vector<char> info(length);
    if (!read(program.c_str(), 0, length, info.data())) return false;
    const std::string internalName = VersionText(info, query, "InternalName");
    return VersionText(info, query, "CompanyName") == kCompanyName &&
           VersionText(info, query, "ProductName") == kProductName &&
           std::any_of(std::begin(kSetupPrograms), std::end(kSetupPrograms),
                       [&](const char* name) { return internalName == name; });
  } catch (const Exception&) {
    // Without the system's version library no program can be told for the product's.
    return false;
  }
}

bool AcquireInstallerLock(unsigned long waitMs) {
  TLock& lock = Lock();
  if (lock.Acquired) return true;
  lock.PassedOver.clear();
  TLockSecurity security;
  const ULONGLONG start = GetTickCount64();
  std::vector<HANDLE> held;
  for (const char* space : kLockNamespaces) {
    const std::string name = space + std::string(kInstallerLockName);
    const TNameResult result = TakeName(name, security.Attributes(), waitMs, start);
    if (result.Turn == TNameTurn::Busy) {
      Release(held);
      lock.PassedOver.clear();
      return false;
    }
    if (result.Turn == TNameTurn::Taken) held.push_back(result.Mutex);
    if (result.Turn == TNameTurn::PassedOver) lock.PassedOver.push_back(name + ": " + result.Why);
  }
  // With every name squatted, no other installer of the product runs either (it was looked for):
  // this run is alone, and the next one finds it running.
  lock.Held = held;
  lock.Acquired = true;
  return true;
}

void ReleaseInstallerLock() {
  TLock& lock = Lock();
  Release(lock.Held);
  lock.Acquired = false;
}

std::vector<std::string> PassedOverInstallerLocks() { return Lock().PassedOver; }
