#include "engine/UpgradeRun.h"

#include "engine/PayloadTotals.h"
#include "engine/WindowsRun.h"

void UpgradeRun(const std::string& installDir, bool autoUpdate, TRunProgress& progress, TRunJournal& journal,
                const TNoticeEvent& showNotice, unsigned secondMs) {
  TWindowsRunActions actions;
  TWindowsRunSystem system;
  RunPlan(UpgradePlan(installDir, autoUpdate, actions, showNotice, secondMs, kPayloadTotal), system, progress,
          journal);
}
