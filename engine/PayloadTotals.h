#pragma once
// The progress total of the installing and upgrading pages: compressed plus program length
// over both payloads, from the constants that the packer derived from this build's programs;
// and whether both payloads are as the build packed them.

#include "engine/GB_PelmoraP2P_exe.h"
#include "engine/GB_Uninstall_exe.h"

inline constexpr long long kPayloadTotal = GB_PelmoraP2P_exe::C + GB_PelmoraP2P_exe::U +
                                           GB_Uninstall_exe::C + GB_Uninstall_exe::U;

// A damaged download changes a stored stream: the installer refuses it at start, before it
// writes anything, instead of failing when the run unpacks that program.
inline bool PayloadsAreWhole() { return GB_PelmoraP2P_exe::IsWhole() && GB_Uninstall_exe::IsWhole(); }
