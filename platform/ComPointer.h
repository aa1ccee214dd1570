#pragma once
// An interface pointer released when the block that obtained it is left, also by an exception.

#include <unknwn.h>

template <class TInterface>
class TComPointer {
 public:
  TComPointer() = default;
  TComPointer(const TComPointer&) = delete;
  TComPointer& operator=(const TComPointer&) = delete;
  ~TComPointer() {
    if (FPointer) FPointer->Release();
  }

  TInterface* operator->() const { return FPointer; }
  TInterface* Get() const { return FPointer; }
  explicit operator bool() const { return FPointer != nullptr; }
  // For the calls that hand out an interface of a known type, such as QueryActiveShellView.
  TInterface** Out() { return &FPointer; }
  // For the calls that hand out an interface of the type asked for, such as QueryInterface.
  void** OutVoid() { return reinterpret_cast<void**>(&FPointer); }

 private:
  TInterface* FPointer = nullptr;
};
