#pragma once
// The check of a whole uninstall entry as an installation writes it, read back from the registry.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/UninstallEntry.h"
#include "tests/common/SystemState.h"
#include "tests/common/UninstallEntryWriter.h"

namespace system_state {

// The bytes of the regular files below the places (a place that is a file counts itself).
inline long long BytesBelow(const std::vector<std::string>& places) {
  namespace fs = std::filesystem;
  long long bytes = 0;
  for (const std::string& place : places) {
    std::error_code error;
    if (fs::is_regular_file(place, error)) {
      bytes += static_cast<long long>(fs::file_size(place, error));
      continue;
    }
    if (!fs::is_directory(place, error)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(place, error))
      if (entry.is_regular_file()) bytes += static_cast<long long>(entry.file_size());
  }
  return bytes;
}

// The entry holds every value of an installation in installDir (ending in "\") made today, each
// of its kind, and its size is what the installation's files take: installedBytes.
inline void ExpectWholeUninstallEntry(const std::string& installDir, long long installedBytes) {
  for (const TEntryValue& value : UninstallEntryValues(installDir, TodayText())) {
    if (value.IsNumber)
      EXPECT_EQ(UninstallEntryNumber(value.Name.c_str()), value.Number) << value.Name;
    else
      EXPECT_EQ(UninstallEntryValue(value.Name.c_str()), value.Text) << value.Name;
  }
  EXPECT_EQ(UninstallEntryNumber("EstimatedSize"), EstimatedSizeValue(installedBytes).Number)
      << "the entry's size is not what the installation's " << installedBytes << " bytes take";
}

}  // namespace system_state
