#include <windows.h>

#include "app/SilentInstall.h"
#include "engine/UpgradeRun.h"

// The tests' own build of the installer (Install_Pelmora_ShortWaits, never shipped) gives the
// upgrade's waits a second of PELMORA_UPGRADE_SECOND_MS, so that its roads run in moments; the
// installer as shipped waits whole seconds.
#ifdef PELMORA_UPGRADE_SECOND_MS
constexpr unsigned kWaitSecondMs = PELMORA_UPGRADE_SECOND_MS;
#else
constexpr unsigned kWaitSecondMs = kUpgradeSecondMs;
#endif

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunInstaller(kWaitSecondMs); }
