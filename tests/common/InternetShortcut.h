#pragma once
// An internet shortcut (".url") as the shell reads it: through the system's own internet
// shortcut object, which is what opens it when the user clicks it.

#include <windows.h>
#include <intshcut.h>
#include <objbase.h>

#include <string>

// The web address that the system reads from the file; empty when it reads none. Needs COM on
// the calling thread.
inline std::string InternetShortcutURL(const std::string& file) {
  static const CLSID kInternetShortcut = {0xFBF23B40, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
  static const IID kLocatorA = {0xFBF23B80, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
  IUniformResourceLocatorA* locator = nullptr;
  if (FAILED(CoCreateInstance(kInternetShortcut, nullptr, CLSCTX_INPROC_SERVER, kLocatorA,
                              reinterpret_cast<void**>(&locator))))
    return {};
  std::string url;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(locator->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    const std::wstring wide(file.begin(), file.end());
    LPSTR text = nullptr;
    if (SUCCEEDED(persist->Load(wide.c_str(), STGM_READ)) && SUCCEEDED(locator->GetURL(&text)) && text) {
      url = text;
      CoTaskMemFree(text);
    }
    persist->Release();
  }
  locator->Release();
  return url;
}
