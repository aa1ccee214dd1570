#include "tests/driver/XDisplay.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/driver/Waiting.h"

namespace {

// The pixels of a binary portable pixmap ("P6", 8 bits a channel) of the area's size.
std::vector<COLORREF> PixmapPixels(const std::string& file, int width, int height) {
  size_t at = 0;
  auto word = [&] {
    while (at < file.size() && std::isspace(static_cast<unsigned char>(file[at]))) ++at;
    const size_t start = at;
    while (at < file.size() && !std::isspace(static_cast<unsigned char>(file[at]))) ++at;
    return file.substr(start, at - start);
  };
  if (word() != "P6" || word() != std::to_string(width) || word() != std::to_string(height) || word() != "255")
    return {};
  ++at;  // the one blank before the pixels
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (file.size() - at < 3 * count) return {};
  std::vector<COLORREF> pixels;
  pixels.reserve(count);
  for (size_t i = 0; i < count; ++i, at += 3)
    pixels.push_back(RGB(static_cast<BYTE>(file[at]), static_cast<BYTE>(file[at + 1]), static_cast<BYTE>(file[at + 2])));
  return pixels;
}

}  // namespace

std::vector<COLORREF> XDisplayPixels(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return {};
  static int reads = 0;
  const std::string name = "/tmp/pelmora-x-display-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++reads);
  // Written under another name first: the file is there only once it is whole.
  std::string command = "\\\\?\\unix\\bin\\sh -c \"/usr/bin/import -silent -window root -crop " + std::to_string(width) +
                        "x" + std::to_string(height) + "+" + std::to_string(area.left) + "+" + std::to_string(area.top) +
                        " +repage -depth 8 ppm:" + name + ".part && /bin/mv " + name + ".part " + name + ".ppm\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
    return {};
  // A program of the computer comes without a handle to wait on: its result is waited for.
  if (started.hProcess) CloseHandle(started.hProcess);
  if (started.hThread) CloseHandle(started.hThread);
  std::string windowsName = "\\\\?\\unix" + name + ".ppm";
  for (char& c : windowsName)
    if (c == '/') c = '\\';
  if (!WaitUntil([&] { return GetFileAttributesA(windowsName.c_str()) != INVALID_FILE_ATTRIBUTES; }, kPatientMs))
    return {};
  std::ifstream in(windowsName, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  DeleteFileA(windowsName.c_str());
  return PixmapPixels(file, width, height);
}
