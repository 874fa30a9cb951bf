/*
 * Runs the log through a file in a temporary data folder and an in-memory capture at once, then
 * compares the file's whole text, so a stray or missing line fails as surely as a wrong one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace unpark {
namespace {

TEST(LogTest, ProgressAndErrorLinesReachTheFileInTheDataFolderAndTheCapture) {
  auto dir = std::filesystem::temp_directory_path() / ("unpark-logtest-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(Paths::SetDataDir((dir / "data").string()));
  std::string file = Paths::DataDir() + "/unpark.log";
  Log::Info("before the file");
  ASSERT_TRUE(Log::OpenFile(file));
  Log::SetInfoToStderr(false);
  {
    LogCapture cap;
    Log::Info("ad:runAd---3");
    Log::Error("syncdata 参数数量错误");
    EXPECT_TRUE(cap.HasInfo("runAd---3"));
    EXPECT_TRUE(cap.HasError("参数数量错误"));
    EXPECT_FALSE(cap.HasError("runAd"));
  }
  Log::CloseFile();
  Log::SetInfoToStderr(true);
  Log::Info("after the file");
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  // Lines logged before OpenFile or after CloseFile are absent; info text is written bare, while
  // an error gains the "error: " prefix.
  EXPECT_EQ(ss.str(), "ad:runAd---3\nerror: syncdata 参数数量错误\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace unpark
