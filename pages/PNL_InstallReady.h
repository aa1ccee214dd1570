#pragma once

#include "pages/FinishPage.h"

class TPNLInstallReady : public TFinishPage {
 public:
  TPNLInstallReady();
  // Names the folder the run installed in when it could not make the chosen one.
  void BeforeShow() override;

 protected:
  void Loaded() override;

 private:
  TLabel* LabelFolder = nullptr;
};
