#pragma once

#include "pages/ProgressPage.h"

// The upgrading page: runs the upgrade, then shows the finish page, or, unattended, starts the
// new client and ends the installer.
class TPNLUpgradeUpgrading : public TProgressPage {
 public:
  TPNLUpgradeUpgrading();
  void AfterShow() override;

 protected:
  void Loaded() override;

 private:
  TLabel* Label1 = nullptr;
};
