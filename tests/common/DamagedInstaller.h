#pragma once
// Copies of the installer with one byte of a program's stored stream changed: a damaged
// download, which the installer refuses at start, or a damage its start's check cannot see (the
// stored checksum made to match), which only the unpacking finds.

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/PayloadInflate.h"

namespace damaged_installer {

enum class TSum { AsBuilt, Matching };

// The installer's bytes with the byte in the middle of the payload's stored stream changed, and
// with sum Matching its stored checksum changed to match; empty when the stream or its checksum
// is not found in it exactly once.
inline std::string WithPayloadDamaged(std::string installer, const TPayload& payload, TSum sum) {
  // The stored table lies in the installer as it is: its leading bytes find it.
  const std::string leading(reinterpret_cast<const char*>(payload.Blocks), 256);
  const std::size_t at = installer.find(leading);
  if (at == std::string::npos || installer.find(leading, at + 1) != std::string::npos) return "";
  installer[at + static_cast<std::size_t>(payload.C / 2)] ^= 0x55;
  if (sum == TSum::AsBuilt) return installer;

  // The checksum follows its tag; the built sum tells the two payloads' apart.
  const std::uint32_t built = PayloadSum(payload);
  std::string tagged(kPayloadSumTag, sizeof kPayloadSumTag);
  tagged.resize(offsetof(TPayloadSum, Sum), '\0');
  tagged.append(reinterpret_cast<const char*>(&built), sizeof built);
  const std::size_t sumAt = installer.find(tagged);
  if (sumAt == std::string::npos || installer.find(tagged, sumAt + 1) != std::string::npos) return "";
  const TPayload damaged{reinterpret_cast<const std::uint8_t*>(installer.data() + at), payload.N, payload.C, payload.U};
  const std::uint32_t matching = PayloadSum(damaged);
  installer.replace(sumAt + offsetof(TPayloadSum, Sum), sizeof matching, reinterpret_cast<const char*>(&matching),
                    sizeof matching);
  return installer;
}

}  // namespace damaged_installer
