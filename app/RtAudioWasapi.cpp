#include "RtAudioWasapi.h"

#include <windows.h>

#include <utility>

namespace {

// True when Media Foundation loads, as the delay-load helper will load it.
bool MediaFoundationLoads() {
  const HMODULE library = ::LoadLibraryW(L"mfplat.dll");
  if (!library) return false;
  ::FreeLibrary(library);
  return true;
}

class GuardedWasapi final : public RtApiWasapi {
 public:
  void startStream() override {
    if (stream_.state == STREAM_STOPPED && !MediaFoundationLoads()) {
      errorText_ = "RtApiWasapi::startStream: Media Foundation (mfplat.dll) cannot be loaded; "
                   "Windows N and KN editions need the Media Feature Pack for WASAPI.";
      error(RtAudioError::SYSTEM_ERROR);
      return;
    }
    RtApiWasapi::startStream();
  }
  void stopStream() override {
    if (OnStreamThread())
      LeaveLoop();
    else
      RtApiWasapi::stopStream();
  }
  void abortStream() override {
    if (OnStreamThread())
      LeaveLoop();
    else
      RtApiWasapi::abortStream();
  }
  void closeStream() override {
    JoinLeavingThread();
    RtApiWasapi::closeStream();
  }

 private:
  HANDLE StreamThread() const { return reinterpret_cast<HANDLE>(stream_.callbackInfo.thread); }
  bool OnStreamThread() const { return StreamThread() && ::GetThreadId(StreamThread()) == ::GetCurrentThreadId(); }
  // The thread's loop ends when it finds the stream stopping; the thread marks it stopped last.
  void LeaveLoop() { stream_.state = STREAM_STOPPING; }
  // A thread that left its loop on its own has been waited for by nobody.
  void JoinLeavingThread() {
    if (!StreamThread() || stream_.state == STREAM_RUNNING || OnStreamThread()) return;
    ::WaitForSingleObject(StreamThread(), INFINITE);
    ::CloseHandle(StreamThread());
    stream_.callbackInfo.thread = 0;
  }
};

// RtAudio keeps its API object in a protected member; a pointer to it reaches it from outside.
struct ApiSlot : RtAudio {
  static RtApi* RtAudio::*Member() { return &ApiSlot::rtapi_; }
};

}  // namespace

std::unique_ptr<RtAudio> MakeWasapiRtAudio() {
  auto audio = std::make_unique<RtAudio>(RtAudio::WINDOWS_WASAPI);
  if (audio->getCurrentApi() != RtAudio::WINDOWS_WASAPI) return audio;
  auto guarded = std::make_unique<GuardedWasapi>();
  delete std::exchange((*audio).*ApiSlot::Member(), guarded.release());
  return audio;
}
