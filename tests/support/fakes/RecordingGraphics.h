#pragma once
// A user-interface context on the recording back end that also logs what the delegate asks
// of it into a log that outlives it, and a graphics-creation function that makes one. Its
// file prompt, like the real one, returns at once and answers later: when the test calls
// UILog::AnswerPrompt, and never once the context is gone.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "RecordingBackend.h"

namespace orveltest {

struct UIEvent {
  enum EKind { kDirty, kChangedDirty, kRemoveAll, kValue, kLayout, kDestroyed };
  EKind kind;
  int paramIdx = -1;
  double normalized = -1.0;  // kValue only
};

struct PromptCall {
  std::string fileName;  // the suggestion passed in
  std::string startFolder;
  iplug::EFileAction action;
  std::string ext;
};

struct UILog {
  std::vector<UIEvent> events;
  std::vector<PromptCall> prompts;  // every prompt opened
  iplug::igraphics::FileCompletion openPrompt;  // the open prompt's completion; empty for none

  // Answers the open prompt (an empty name: cancelled); false when none is open.
  bool AnswerPrompt(const std::string& fileName) {
    if (!openPrompt) return false;
    const iplug::igraphics::FileCompletion completion = std::move(openPrompt);
    openPrompt = nullptr;
    completion(fileName);
    return true;
  }
  int Count(UIEvent::EKind kind) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [kind](const UIEvent& e) { return e.kind == kind; }));
  }
  std::vector<UIEvent::EKind> Kinds() const {
    std::vector<UIEvent::EKind> kinds;
    for (const UIEvent& e : events) kinds.push_back(e.kind);
    return kinds;
  }
};

class RecordingGraphics : public iplug::igraphics::IGraphics {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  RecordingGraphics(UILog& log, iplug::IEditorDelegate& delegate, float scale = 1.0f)
      : IGraphics(delegate, kWidth, kHeight, 60, scale, std::make_unique<iplug::igraphics::RecordingBackend>()),
        mLog(log) {}
  ~RecordingGraphics() override {
    mLog.openPrompt = nullptr;  // a prompt ends with its context, unanswered
    mLog.events.push_back({UIEvent::kDestroyed});
  }
  void SetAllControlsDirty() override {
    mLog.events.push_back({UIEvent::kDirty});
    IGraphics::SetAllControlsDirty();
  }
  void SetChangedControlsDirty() override {
    mLog.events.push_back({UIEvent::kChangedDirty});
    IGraphics::SetChangedControlsDirty();
  }
  void RemoveAllControls() override {
    mLog.events.push_back({UIEvent::kRemoveAll});
    IGraphics::RemoveAllControls();
  }
  void SetParameterValueFromDelegate(int paramIdx, double normalizedValue) override {
    mLog.events.push_back({UIEvent::kValue, paramIdx, normalizedValue});
    IGraphics::SetParameterValueFromDelegate(paramIdx, normalizedValue);
  }
  bool PromptForFile(const std::string& fileName, const std::string& startFolder, iplug::EFileAction action,
                     std::string_view ext, iplug::igraphics::FileCompletion completion) override {
    if (mLog.openPrompt || !completion) return false;  // one at a time
    mLog.prompts.push_back({fileName, startFolder, action, std::string(ext)});
    mLog.openPrompt = std::move(completion);
    return true;
  }
  // Called by test layouts.
  void RecordLayout() { mLog.events.push_back({UIEvent::kLayout}); }

  iplug::igraphics::RecordingBackend& Backend() const {
    return static_cast<iplug::igraphics::RecordingBackend&>(GetBackend());
  }

 private:
  UILog& mLog;
};

inline std::function<std::unique_ptr<iplug::igraphics::IGraphics>(const iplug::EditorWindowHost&)>
MakeRecordingGraphicsFunc(UILog& log, iplug::IEditorDelegate& delegate) {
  return [&log, &delegate](const iplug::EditorWindowHost&) { return std::make_unique<RecordingGraphics>(log, delegate); };
}

}  // namespace orveltest
