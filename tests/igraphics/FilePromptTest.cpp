// The context's file prompt with real dialog programs (fake zenity scripts on PATH),
// followed through a loop driven by hand: the context never waits for the dialog, takes one
// at a time, and ends the program when it is deleted first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "FakeEventLoop.h"
#include "FakePrograms.h"
#include "FileContents.h"
#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "RecordingBackend.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;
using iplug::EFileAction;
using iplug::igraphics::IGraphics;

class FilePrompt : public testing::Test {
 protected:
  FilePrompt() { ui->SetEventLoop(loop, loop); }

  // Opens the prompt; the answer lands in answer.
  bool Prompt(EFileAction action = EFileAction::Open) {
    return ui->PromptForFile("", temp.Root().string(), action, "orvelpreset",
                             [this](const std::string& name) { answer = name; });
  }

  orveltest::TempHome temp;
  orveltest::FakePrograms programs{temp.Root() / "bin"};
  fs::path pidFile = temp.Root() / "pid";
  orveltest::FakeEventLoop loop;  // before the context: outlives it
  iplug::IEditorDelegate delegate{0};
  std::unique_ptr<IGraphics> ui = std::make_unique<IGraphics>(delegate, 100, 100, 60, 1.0f,
                                                               std::make_unique<iplug::igraphics::RecordingBackend>());
  std::optional<std::string> answer;
};

TEST_F(FilePrompt, ThePromptReturnsAtOnceTakesOneAtATimeAndAnswersFromTheLoop) {
  // zenity answers what the test writes into a pipe, whenever it does.
  const fs::path fifo = temp.Root() / "answer";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  programs.Add("zenity", "read chosen < '" + fifo.string() + "'; echo \"$chosen\"");

  ASSERT_TRUE(Prompt());
  EXPECT_TRUE(ui->IsFileDialogOpen());
  EXPECT_FALSE(Prompt(EFileAction::Save));  // ignored while the first is open
  loop.FireReadable();
  loop.FireTimers();
  ui->Draw();  // the context goes on meanwhile
  EXPECT_FALSE(answer.has_value());

  const int writer = ::open(fifo.c_str(), O_WRONLY);  // until zenity reads
  ASSERT_GE(writer, 0);
  const std::string chosen = temp.Root().string() + "/mine.orvelpreset\n";
  ASSERT_EQ(::write(writer, chosen.data(), chosen.size()), static_cast<ssize_t>(chosen.size()));
  ::close(writer);
  ASSERT_TRUE(loop.RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(answer, temp.Root().string() + "/mine.orvelpreset");
  EXPECT_FALSE(ui->IsFileDialogOpen());
  EXPECT_TRUE(orveltest::NoChildLeft());
  EXPECT_EQ(loop.Timers() + loop.Watches(), 0);
}

TEST_F(FilePrompt, DeletingTheContextEndsTheOpenDialogAndDropsItsAnswer) {
  programs.Add("zenity", "echo $$ > '" + pidFile.string() + "'; exec /bin/sleep 30");
  ASSERT_TRUE(Prompt(EFileAction::Save));
  ASSERT_TRUE(loop.RunUntil([&] { return !orveltest::ReadAll(pidFile).empty(); }));
  const pid_t pid = std::stoi(orveltest::ReadAll(pidFile));

  ui.reset();
  EXPECT_EQ(::kill(pid, 0), -1);  // killed and reaped
  EXPECT_EQ(errno, ESRCH);
  EXPECT_TRUE(orveltest::NoChildLeft());
  EXPECT_EQ(loop.Timers() + loop.Watches(), 0);
  EXPECT_FALSE(answer.has_value());
}

TEST_F(FilePrompt, WithoutALoopOrADialogProgramNothingOpens) {
  IGraphics alone(delegate, 100, 100, 60, 1.0f, std::make_unique<iplug::igraphics::RecordingBackend>());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(alone.PromptForFile("", "/", EFileAction::Open, "orvelpreset", [](const std::string&) {}));
  EXPECT_FALSE(Prompt());  // neither zenity nor kdialog on PATH
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("loop"), std::string::npos) << errors;
  EXPECT_NE(errors.find("zenity"), std::string::npos) << errors;
  EXPECT_FALSE(ui->IsFileDialogOpen());
}

}  // namespace
