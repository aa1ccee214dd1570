/*
 * Builds the upgrade plan against a Windows run system that lives only as long as this call, then
 * runs the plan to its end or its failure.
 */
#include "engine/UpgradeRun.h"

#include "engine/PayloadTotals.h"
#include "engine/WindowsRun.h"

void UpgradeRun(const std::string& installDir, bool autoUpdate, TRunProgress& progress, TRunJournal& journal,
                const TNoticeEvent& showNotice, unsigned secondMs) {
  TWindowsRunSystem system;
  RunPlan(UpgradePlan(installDir, autoUpdate, system, showNotice, secondMs, kPayloadTotal), system, progress,
          journal);
}
