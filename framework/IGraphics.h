#pragma once
// The editor's user-interface context as the editor delegate sees it: the operations the
// delegate and the plug-in's idle handler call on an open editor. The drawing context that
// owns the controls implements it. User-interface thread only.
#include <string>
#include <string_view>

#include "FileDialog.h"

namespace iplug::igraphics {

class IGraphics {
 public:
  virtual ~IGraphics() = default;

  // Every control is redrawn at the next frame.
  virtual void SetAllControlsDirty() = 0;
  // Deletes every control, before a new layout.
  virtual void RemoveAllControls() = 0;
  // The controls bound to the parameter show the value (normalised 0..1); no action runs
  // and nothing is sent back to the plug-in.
  virtual void SetParameterValueFromDelegate(int paramIdx, double normalizedValue) = 0;
  // The modal file prompt (FileDialog): fileName receives the chosen full path, or empty
  // when the user cancels.
  virtual void PromptForFile(std::string& fileName, const std::string& startFolder, EFileAction action,
                             std::string_view ext) {
    SpawnProgramRunner runner;
    FileDialog(runner).PromptForFile(fileName, startFolder, action, ext);
  }
};

}  // namespace iplug::igraphics
