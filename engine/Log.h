#pragma once
// Two streams: plain progress lines and errors. Both go to stderr and to "unpark.log" in the data
// folder once it is known. Tests attach a capture to read what was written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace unpark {

enum class LogLevel { Info, Error };

class Log {
 public:
  static void Info(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Opens (appending) the log file; lines written before this are not repeated into it.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Progress lines are chatty; a test or a tool may keep them off stderr (the file still gets them).
  static void SetInfoToStderr(bool on);
  static void SetErrorToStderr(bool on);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> infos, errors;
  bool HasError(std::string_view text) const;
  bool HasInfo(std::string_view text) const;

 private:
  int id_;
};

}  // namespace unpark
